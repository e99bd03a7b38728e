/*
 * Loads the whole arena and checks who casts shadows and what receives them. On each stage the
 * light, floor mesh and shadow material are followed from the stage's data to the Shadow_Manager,
 * and the projectors from there to the character, the chicks and the robots. Robots are spawned
 * through the pool with a step after each, because a projector is claimed by a robot as it
 * arrives. A last test turns on simple graphics before the scene loads and expects no shadow
 * group, no lender on the robots and an empty shadow list.
 */
#include "scenes/ArenaPresentation.h"

#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/InsertStageData.h"
#include "arena_control/Shadow_Manager.h"
#include "engine/render/camera.h"
#include "engine/render/light_projector.h"
#include "engine/render/material.h"
#include "engine/render/render_scene.h"
#include "engine/render/shadow_receiver.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/render/draw_list.h"
#include "player/Pintinho_AI.h"
#include "player/player_animations.h"
#include "robots/Bot_AI.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;
using skylorn::Shadow_Manager;

// Builds the draw list the main camera would get now, without stepping the world. It comes back by
// reference, so the arena has to outlive its use.
const sky::DrawList& Frame(skytest::StageBase& arena) {
    return arena.world.render().buildDrawList(sky::Camera::main(arena.world));
}

// The order follows the pool's lists, type 1 to type 5, and not the order of arrival. A robot
// counts when its parents are active too.
std::vector<sky::SceneObject*> ActiveRobots(const skylorn::ObjPool& pool) {
    std::vector<sky::SceneObject*> active;
    for (const auto* list :
         {&pool.l_bot01, &pool.l_bot02, &pool.l_bot03, &pool.l_bot04, &pool.l_bot05}) {
        for (sky::SceneObject* robot : *list) {
            if (robot->activeInHierarchy()) {
                active.push_back(robot);
            }
        }
    }
    return active;
}

// One batch can draw many instances, so the number of batches alone would not tell how much casts.
std::size_t ShadowInstances(const sky::DrawList& list) {
    std::size_t n = 0;
    for (const sky::ShadowBatch& batch : list.shadowBatches) {
        n += batch.instanceCount;
    }
    return n;
}

// The round's first frame with shadows on, on each stage.
class ShadowsOn : public testing::TestWithParam<int> {
protected:
    // The stage is picked in the preparation step because the scene is built for it during
    // loading; setting it afterwards would come too late.
    ShadowsOn() : arena([](sky::World&) { DataHolder::GameStage(GetParam()); }) {
        // The arena member is declared first and so is fully loaded when these lookups run.
        manager = &arena.world.object("group_shadows").component<Shadow_Manager>();
        data = &arena.nav->stage->component<skylorn::InsertStageData>();
    }

    skytest::StageBase arena;
    Shadow_Manager* manager = nullptr;
    skylorn::InsertStageData* data = nullptr;
};

TEST_P(ShadowsOn, TheStageLightsEveryProjectorAndItsFloorReceivesInItsColour) {
    ASSERT_EQ(manager->s_shadowReceiver.size(), 1u);
    const sky::ShadowReceiver& receiver = *manager->s_shadowReceiver[0];
    EXPECT_EQ(receiver.meshTree, data->meshTree);
    EXPECT_EQ(receiver.meshTransform, data->colTransf);
    EXPECT_EQ(receiver.material, data->matShadow) << "the stage colours the shadows it receives";
    // Fixed pools: six projectors for robots and three for chicks, with one more for the
    // character.
    ASSERT_EQ(manager->bot_projectorScript.size(), 6u);
    ASSERT_EQ(manager->chick_projectorScript.size(), 3u);
    EXPECT_EQ(manager->char_projectorScript->light, data->mainLight);
    for (const auto* list : {&manager->bot_projectorScript, &manager->chick_projectorScript}) {
        for (const sky::LightProjector* projector : *list) {
            EXPECT_EQ(projector->light, data->mainLight);
        }
    }
}

// The character and its three chicks cast onto the floor, in one pass.
TEST_P(ShadowsOn, TheCharacterAndTheChicksCastShadows) {
    // With no model shown the index is -1, which becomes a huge unsigned value, and at() throws
    // instead of reading outside the list.
    const sky::SceneObject& model = *arena.nav->playerChars.at(std::size_t(arena.shownModel()));
    EXPECT_EQ(manager->char_projectorScript->target, &model.child("joint_root").transform());
    const auto& chicks = model.component<skylorn::player_animations>()
                             .grupoPintinhos->component<skylorn::Pintinho_AI>();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager->chick_projectorScript[i]->casting()) << "chick " << i;
        EXPECT_EQ(manager->chick_projectorScript[i]->target, &chicks.pintinhos[i]->transform());
    }
    const sky::DrawList& list = Frame(arena);
    ASSERT_EQ(list.shadows.size(), 1u);
    // The character and three chicks alone give more than ten instances, since each of them is
    // drawn from several parts.
    EXPECT_GT(ShadowInstances(list), 10u);
}

// Seven robots in the arena: six cast, the seventh does not until one of the six has gone
// and another comes.
TEST_P(ShadowsOn, SixRobotsCastShadowsAndTheNextComesInWhenOneLeaves) {
    skylorn::ObjPool& pool = *arena.pool;
    // A robot is matched by its mesh transform, and the projector must also be casting: holding
    // the target alone isn't enough.
    const auto casting = [&](const sky::SceneObject& robot) {
        const sky::Transform& mesh = *robot.component<skylorn::Bot_AI>().thisMesh;
        for (const sky::LightProjector* projector : manager->bot_projectorScript) {
            if (projector->target == &mesh && projector->casting()) {
                return true;
            }
        }
        return false;
    };
    std::vector<sky::SceneObject*> robots;
    for (int i = 0; i < 7; ++i) {
        // The types run 1, 2, 3, 4, 5, 1, 2 and x goes from 20 to 38 in steps of 3, so the robots
        // stand apart.
        pool.ActivateBotSpawn(1 + i % 5, {20.0f + 3.0f * float(i), 30.0f, 30.0f});
        arena.step();
        // Adding just the newcomers after each spawn keeps the order of arrival, which makes
        // robots[6] the one that came when six were already casting.
        for (sky::SceneObject* robot : ActiveRobots(pool)) {
            if (std::find(robots.begin(), robots.end(), robot) == robots.end()) {
                robots.push_back(robot);
            }
        }
    }
    ASSERT_EQ(robots.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(casting(*robots[std::size_t(i)])) << "robot " << i;
    }
    EXPECT_FALSE(casting(*robots[6]));

    // Index 2 is the type 3 robot; switching it off frees its projector.
    robots[2]->setActive(false);
    EXPECT_FALSE(casting(*robots[6])) << "a robot already there gets none later";
    pool.ActivateBotSpawn(3, {40.0f, 30.0f, 14.0f});
    arena.step();
    sky::SceneObject* next = nullptr;
    for (sky::SceneObject* robot : ActiveRobots(pool)) {
        // The pool may hand out the very object just switched off, which is already in the list,
        // so robots[2] is accepted as the newcomer as well.
        if (std::find(robots.begin(), robots.end(), robot) == robots.end() || robot == robots[2]) {
            next = robot;
        }
    }
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(casting(*next));
    // The freed projector went to the newcomer, and the one that came seventh still has none.
    EXPECT_FALSE(casting(*robots[6]));
}

// The stage index counts from 0 and the test name from 1, so index 0 runs as stage_1.
INSTANTIATE_TEST_SUITE_P(Stages, ShadowsOn, testing::Values(0, 1, 2),
                         [](const auto& c) { return "stage_" + std::to_string(c.param + 1); });

// Simple graphics: no projected shadow at all, and the robots never ask for one.
TEST(ShadowsOff, SimpleGraphicsSwitchTheGroupOffAndNothingCasts) {
    // Set after the fixture's reset, which would otherwise overwrite it, and before the scene
    // reads it.
    skytest::StageBase arena([](sky::World&) { DataHolder::op_Settings[0] = 1; });
    EXPECT_EQ(arena.world.find("group_shadows"), nullptr);
    arena.pool->ActivateBotSpawn(2, {25.0f, 30.0f, 25.0f});
    // Half a second of frames lets the robot wake and run before its lender is looked at.
    arena.step(30);
    for (sky::SceneObject* robot : ActiveRobots(*arena.pool)) {
        EXPECT_EQ(robot->component<skylorn::Bot_AI>().s_ShadowManager, nullptr);
    }
    EXPECT_TRUE(Frame(arena).shadows.empty());
}

} // namespace
