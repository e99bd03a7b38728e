/*
 * Checks how far each unlock is and which one is nearest, against counts written straight into
 * DataHolder's statistics. Both tests walk a table of rows and compare the goal UnlockProgress
 * gives back for the counts in force. Those statistics are static and outlive a test, so they are
 * reset before new counts go in and again when the fixture is destroyed.
 */
#include "state/DataHolder.h"
#include "state/UnlockProgress.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using skylorn::DataHolder;
using skylorn::UnlockProgress;
using Measure = UnlockProgress::Measure;

void SetProgress(int cores, int robots) {
    DataHolder::Reset();
    DataHolder::op_Statistics[DataHolder::kCoresCollected] = cores;
    DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(3))] = robots;
}

class UnlockProgressTest : public testing::Test {
protected:
    ~UnlockProgressTest() override { DataHolder::Reset(); }
};

TEST_F(UnlockProgressTest, EachLockNamesWhatOpensItAndHowFarItIs) {
    SetProgress(23, 75);
    const struct {
        const char* name;
        UnlockProgress::Goal goal;
        Measure measure;
        int need;
        int have;
    } cases[] = {
        {"stage 2", UnlockProgress::ForStage(1), Measure::Cores, 150, 23},
        {"stage 3", UnlockProgress::ForStage(2), Measure::Cores, 300, 23},
        {"power-up 1", UnlockProgress::ForPowerUp(1), Measure::Cores, 80, 23},
        {"power-up 4", UnlockProgress::ForPowerUp(4), Measure::Cores, 320, 23},
        {"character 2, reached", UnlockProgress::ForCharacter(2), Measure::Robots, 60, 60},
        {"character 8", UnlockProgress::ForCharacter(8), Measure::Robots, 420, 75},
        {"skin 1", UnlockProgress::ForSkin(1), Measure::Robots, 100, 75},
        {"the daily round", UnlockProgress::ForDaily(), Measure::Tomorrow, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.goal.measure, c.measure);
        EXPECT_EQ(c.goal.need, c.need);
        EXPECT_EQ(c.goal.have, c.have) << "never above what it needs";
    }
}

TEST_F(UnlockProgressTest, TheNearestUnlockIsTheOneWithTheSmallestShareOfItsStepMissing) {
    // The share is of the step, not of the whole need: at 130 robots the skin at 200 lacks 70 of
    // the 100 since the skin before it, a share of 0.7.
    const struct {
        const char* name;
        int cores;
        int robots;
        std::optional<int> kind;
        int need;
    } cases[] = {
        {"a new player: the fewest to go of equal shares", 0, 0, 1, 60},
        {"five robots short of a character", 10, 55, 1, 60},
        {"a stage is one core away", 149, 0, 2, 150},
        {"the next skin after the first", 400, 130, 0, 200},
        {"robots have opened everything of theirs", 0, 420, 3, 80},
        {"everything unlocked", 320, 420 + 400, std::nullopt, 0},
        {"a corrupt count below zero", -5, -5, 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgress(c.cores, c.robots);
        const std::optional<UnlockProgress::Next> next = UnlockProgress::Nearest();
        // A mismatch ends the test here, so below this line a value in next means c.kind holds one
        // too; the 0 in the row without a kind is never compared.
        ASSERT_EQ(next.has_value(), c.kind.has_value());
        if (next) {
            EXPECT_EQ(next->kind, *c.kind);
            EXPECT_EQ(next->goal.need, c.need);
        }
    }
}

} // namespace
