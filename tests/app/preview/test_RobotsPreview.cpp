#include "app/preview/RobotsPreview.h"

#include "app/preview/PreviewScenes.h"
#include "arena/ObjPool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "robots/Bot_AI.h"
#include "scenes/GameScenes.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The five robots drop, land and fire at the character with their own behaviours (and at
// one another, so a robot may be gone a few seconds in).
TEST(RobotsPreview, TheFiveRobotsLandAndFire) {
    skylorn::ResetGameState();
    skylorn::DataHolder::op_Settings = {0, 0, 10, 10, 0, 0, 2};
    sky::World world;
    skylorn::AddGameScenes(world);
    skylorn::AddPreviewScenes(world, {});
    world.loadSceneNow(skylorn::kRobotsPreviewScene);
    world.advance(2.0f);
    const skylorn::ObjPool& pool = world.object("Game_Manager").component<skylorn::ObjPool>();
    const std::vector<sky::SceneObject*>* const robots[] = {
        &pool.l_bot01, &pool.l_bot02, &pool.l_bot03, &pool.l_bot04, &pool.l_bot05};
    for (const auto* type : robots) {
        ASSERT_EQ(type->size(), 1u);
        EXPECT_TRUE(type->front()->activeSelf());
        EXPECT_NE(type->front()->component<skylorn::Bot_AI>().updateCall,
                  skylorn::Bot_AI::kFalling);
    }
    world.advance(2.0f);
    const std::set<int> shooters(pool.botOwner.begin(), pool.botOwner.end());
    EXPECT_GE(shooters.size(), 2u);
    EXPECT_FALSE(pool.l_shoot02.empty()); // type 5's homing shot
    skylorn::ResetGameState();
}

} // namespace
