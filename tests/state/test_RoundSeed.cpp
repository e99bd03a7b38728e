// Everyone's daily round is the same round: on one day the same robots drop at the same
// places at the same frames, whatever the player's progress and whatever the process drew.
#include "state/RoundSeed.h"

#include "arena/ObjPool.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/headless/headless_display.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;

// What may differ between two players on the same day: the seed their process drew, their
// statistics and their chosen character.
struct Store {
    std::uint64_t processSeed;
    std::array<int, 11> statistics;
    int character;
};

// Each frame's robots in the arena: type and place.
std::vector<std::string> DailyRobots(const Store& store, sky::LocalDate day, int stage) {
    skytest::StageBase arena([&](sky::World& world) {
        sky::Random::seed(store.processSeed);
        DataHolder::GameMode(1);
        DataHolder::GameStage(stage);
        DataHolder::op_Statistics = store.statistics;
        DataHolder::op_Options[1] = store.character;
        // The cast is unchecked, so the arena must run on the headless platform, whose display can
        // be given a date.
        static_cast<sky::HeadlessDisplay&>(*world.platform().display).setLocalDate(day);
    });
    std::vector<std::string> frames;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        arena.step();
        std::string robots;
        int type = 0;
        for (const auto* pool : {&arena.pool->l_bot01, &arena.pool->l_bot02, &arena.pool->l_bot03,
                                 &arena.pool->l_bot04, &arena.pool->l_bot05}) {
            // Counted up before the pool is read, so l_bot01 is type 1 and l_bot05 is type 5.
            ++type;
            for (const sky::SceneObject* robot : *pool) {
                // An inactive robot can stay in its pool without being in the round, so it is left
                // out.
                if (robot->activeInHierarchy()) {
                    const sky::Vec3 p = robot->transform().position();
                    char one[64];
                    std::snprintf(one, sizeof one, " %d@%.4f,%.4f", type, p.x, p.z);
                    robots += one;
                }
            }
        }
        frames.push_back(robots);
    }
    return frames;
}

TEST(RoundSeed, DailyRoundsOfOneDayBringTheSameRobotsFromAnyStore) {
    const sky::LocalDate day{2027, 1, 3};
    const Store fresh{1, {}, 0};
    // Both stores use character 0, so the seed and the statistics are what differ.
    const Store seasoned{987654321, {900, 4, 120, 3, 90, 2, 80, 1, 70, 1, 60}, 0}; // all 8 drawn
    for (const int stage : {0, 2}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::vector<std::string> a = DailyRobots(fresh, day, stage);
        const std::vector<std::string> b = DailyRobots(seasoned, day, stage);
        int withRobots = 0;
        for (std::size_t f = 0; f < a.size(); ++f) {
            ASSERT_EQ(a[f], b[f]) << "frame " << f;
            withRobots += a[f].empty() ? 0 : 1;
        }
        // Two rounds without robots would match as well, so more than 600 of the 2400 frames must
        // show one.
        EXPECT_GT(withRobots, 600) << "the round had robots to compare";
    }
}

TEST(RoundSeed, AnotherDayBringsAnotherRound) {
    const Store fresh{1, {}, 0};
    // Store and stage are the same, so the date is the sole difference; one differing frame is
    // enough.
    EXPECT_NE(DailyRobots(fresh, {2027, 1, 3}, 1), DailyRobots(fresh, {2027, 1, 4}, 1));
}

TEST(RoundSeed, TheDaysSeedNamesDayStageAndPart) {
    using skylorn::RoundSeed;
    const sky::LocalDate day{2027, 1, 3};
    // The seed must repeat for equal inputs, and then one input changes at a time: stage, part,
    // day.
    const std::uint64_t seed = RoundSeed::ForDay(day, 0, RoundSeed::kRound);
    EXPECT_EQ(seed, RoundSeed::ForDay(day, 0, RoundSeed::kRound));
    EXPECT_NE(seed, RoundSeed::ForDay(day, 1, RoundSeed::kRound));
    EXPECT_NE(seed, RoundSeed::ForDay(day, 0, RoundSeed::kArena));
    EXPECT_NE(seed, RoundSeed::ForDay({2027, 1, 4}, 0, RoundSeed::kRound));
}

} // namespace
