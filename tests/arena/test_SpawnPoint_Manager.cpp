/*
 * Checks where new robots drop: over a free spawn point, or over any point when all are taken.
 * Occupancy is set directly on the points' ocupantes flags, so no collisions are involved.
 * SpawnBot is then judged by the drop position that the scene logs in entries.
 */
#include "arena/SpawnPoint_Manager.h"

#include "arena/SpawnPoint_Point.h"
#include "arena/arena_fixture.h"
#include "engine/scene/scene_object.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace skylorn {
namespace {

using skytest::ArenaScene;

struct ChoiceCase {
    const char* name;
    std::set<std::size_t> occupied;
    std::set<std::size_t> chosen; // the points robots may drop over
};

class SpawnPointChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Exact comparison works because the drop is expected to take over the point's x and z unchanged.
// A drop over no point returns the size, an index in no expected set, so the case fails.
std::size_t pointUnder(sky::Vec3 position) {
    for (std::size_t i = 0; i < ArenaScene::kSpawnPoints.size(); ++i) {
        const sky::Vec3 p = ArenaScene::kSpawnPoints[i];
        if (p.x == position.x && p.z == position.z) {
            return i;
        }
    }
    return ArenaScene::kSpawnPoints.size();
}

TEST_P(SpawnPointChoice, DropsFromThirtyUnitsOverAFreePointOrAnyWhenAllAreTaken) {
    const ChoiceCase& c = GetParam();
    ArenaScene arena;
    for (std::size_t i : c.occupied) {
        arena.spawnPointObjects[i]->component<SpawnPoint_Point>().ocupantes = true;
    }
    std::set<std::size_t> chosen;
    // With four equally likely points, 40 draws miss one of them about 4 times in 100,000 runs.
    for (int spawn = 0; spawn < 40; ++spawn) {
        arena.spawnPoints->SpawnBot(1 + spawn % 5);
        ASSERT_EQ(arena.entries.size(), std::size_t(spawn + 1));
        const sky::Vec3 drop = arena.entries.back().position;
        EXPECT_EQ(drop.y, SpawnPoint_Manager::kDropHeight);
        chosen.insert(pointUnder(drop));
        // The list of free points must be empty after each spawn, or old entries would mix with
        // the next choice.
        EXPECT_TRUE(arena.spawnPoints->spawnPointEnable.empty());
        arena.retireRobots();
    }
    EXPECT_EQ(chosen, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(SpawnPoint_Manager, SpawnPointChoice,
                         ::testing::Values(ChoiceCase{"all_free", {}, {0, 1, 2, 3}},
                                           ChoiceCase{"one_free", {0, 1, 3}, {2}},
                                           ChoiceCase{"two_free", {1, 2}, {0, 3}},
                                           ChoiceCase{"all_occupied", {0, 1, 2, 3}, {0, 1, 2, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SpawnPoint_Manager, ListsTheFreePointsInStageOrder) {
    ArenaScene arena;
    arena.spawnPointObjects[1]->component<SpawnPoint_Point>().ocupantes = true;
    // Called directly, it leaves the list filled for inspection, unlike SpawnBot.
    arena.spawnPoints->GetRandomSpawnPoint();
    const std::vector<sky::Transform*> expected{&arena.spawnPointObjects[0]->transform(),
                                                &arena.spawnPointObjects[2]->transform(),
                                                &arena.spawnPointObjects[3]->transform()};
    EXPECT_EQ(arena.spawnPoints->spawnPointEnable, expected);
}

} // namespace
} // namespace skylorn
