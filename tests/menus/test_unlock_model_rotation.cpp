/*
 * Checks that the component turns its object by rotationSpeed degrees a second and, when asked,
 * sets the speed of a named clip on the player beside it.
 */
#include "menus/unlock_model_rotation.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

using skylorn::unlock_model_rotation;

TEST(unlock_model_rotation, ThirtyDegreesASecondTurnsOnceInTwelveSeconds) {
    sky::World world;
    sky::SceneObject& model = world.createObject("model");
    model.addComponent<unlock_model_rotation>().rotationSpeed = 30.0f;
    world.advance(6.0f);
    // 30 degrees a second for 6 seconds is 180, so forward must lie along z and point to its
    // negative side.
    EXPECT_NEAR(std::abs(model.transform().forward().z), 1.0f, 1e-3f) << "half a turn";
    EXPECT_LT(model.transform().forward().z, 0.0f);
    world.advance(6.0f);
    EXPECT_NEAR(model.transform().forward().z, 1.0f, 1e-3f);
}

TEST(unlock_model_rotation, SetsItsClipsSpeedBeforeTheFirstFrameWhenAsked) {
    sky::World world;
    sky::AnimationClip clip("spin", 1.0f);
    for (const bool change : {false, true}) {
        sky::SceneObject& model = world.createObject("model");
        auto& player = model.addComponent<sky::ClipPlayer>();
        player.addClip(clip);
        auto& spin = model.addComponent<unlock_model_rotation>();
        // These fields are set after addComponent, so the component must not read them before the
        // first step. With the switch off, the clip keeps speed 1 although animSpeed is 0.4.
        spin.changeAnimSpeed = change;
        spin.animSpeed = 0.4f;
        spin.animName = "spin";
        world.step(1.0f / 60.0f);
        EXPECT_EQ(player.state("spin").speed(), change ? 0.4f : 1.0f);
    }
}

} // namespace
