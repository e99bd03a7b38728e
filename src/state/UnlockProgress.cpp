/*
 * Turns the lifetime statistics into goals: a count needed, a count so far, and what is counted.
 * The For functions give the goal of one given choice; NextOfKind applies them to the first choice
 * still locked, and Nearest compares the four results to pick one. The counts are read from
 * DataHolder at the call, so the statistics must be loaded first.
 */
#include "state/UnlockProgress.h"

#include "state/DataHolder.h"

#include <algorithm>
#include <cstdint>

namespace skylorn {

namespace {

using DH = DataHolder;

// Nearest walks these from 0 to kKinds - 1, so a further kind also needs its case in StepOf and
// NextOfKind.
constexpr int kSkinKind = 0;
constexpr int kCharacterKind = 1;
constexpr int kStageKind = 2;
constexpr int kPowerUpKind = 3;
constexpr int kKinds = 4;

UnlockProgress::Goal Towards(UnlockProgress::Measure measure, int need) {
    const int count = measure == UnlockProgress::Measure::Cores
                          ? DH::op_Statistics[DH::kCoresCollected]
                          : DH::RobotsDestroyed();
    // Progress beyond the goal is cut to need, which makes reached() true. std::clamp requires
    // that need is not negative.
    return {measure, need, std::clamp(count, 0, need)};
}

// The step of each kind's levels: what one more unlock of it costs.
int StepOf(int kind) {
    switch (kind) {
    case kSkinKind:
        return DH::kRobotsPerSkin;
    case kCharacterKind:
        return DH::kRobotsPerCharacter;
    case kStageKind:
        return DH::kCoresPerStage;
    default:
        return DH::kCoresPerPowerUp;
    }
}

} // namespace

UnlockProgress::Goal UnlockProgress::ForStage(int stage) {
    return Towards(Measure::Cores, stage * DH::kCoresPerStage);
}

UnlockProgress::Goal UnlockProgress::ForPowerUp(int powerUp) {
    return Towards(Measure::Cores, powerUp * DH::kCoresPerPowerUp);
}

// Character 1 is there from the start; each after it takes one step more.
UnlockProgress::Goal UnlockProgress::ForCharacter(int character) {
    return Towards(Measure::Robots, (character - 1) * DH::kRobotsPerCharacter);
}

UnlockProgress::Goal UnlockProgress::ForSkin(int skin) {
    return Towards(Measure::Robots, skin * DH::kRobotsPerSkin);
}

// With have fixed at 0 of 1 this goal does not count as reached; the wait is for a day.
UnlockProgress::Goal UnlockProgress::ForDaily() {
    return {Measure::Tomorrow, 1, 0};
}

std::optional<UnlockProgress::Goal> UnlockProgress::NextOfKind(int kind) {
    switch (kind) {
    case kSkinKind:
        return DH::UnlockedSkins() < DH::kSkinCount
                   ? std::optional(ForSkin(DH::UnlockedSkins() + 1))
                   : std::nullopt;
    case kCharacterKind:
        return DH::UnlockedCharacters() < DH::kCharacterCount
                   ? std::optional(ForCharacter(DH::UnlockedCharacters() + 1))
                   : std::nullopt;
    case kStageKind:
        return DH::UnlockedStages() < DH::kExtraStages
                   ? std::optional(ForStage(DH::UnlockedStages() + 1))
                   : std::nullopt;
    case kPowerUpKind:
        return DH::UnlockedPowerUps() < DH::kPowerUpCount
                   ? std::optional(ForPowerUp(DH::UnlockedPowerUps() + 1))
                   : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<UnlockProgress::Next> UnlockProgress::Nearest() {
    std::optional<Next> nearest;
    std::int64_t nearestMissing = 0; // in millionths of its kind's step
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::optional<Goal> goal = NextOfKind(kind);
        if (!goal) {
            continue;
        }
        // Dividing by the step makes robots and cores comparable: 10 missing of a step of 50 gives
        // 200,000, and 30 of 100 gives 300,000, so the first is nearer. The product is taken in 64
        // bits, as 3,000 missing would already overflow a 32-bit int.
        const std::int64_t missing =
            std::int64_t(goal->need - goal->have) * 1'000'000 / StepOf(kind);
        // Equal shares go to the smaller count; when that ties too, the earlier kind stays.
        const bool nearer = !nearest || missing < nearestMissing ||
                            (missing == nearestMissing &&
                             goal->need - goal->have < nearest->goal.need - nearest->goal.have);
        if (nearer) {
            nearest = Next{kind, *goal};
            nearestMissing = missing;
        }
    }
    return nearest;
}

} // namespace skylorn
