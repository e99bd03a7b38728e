/*
 * Runs two robots whose bodies share one material and checks how their tracks scroll. Activating a
 * robot gives its track a copy of the body's material, and each step moves uvOffset and writes it
 * to that copy's _MainTex and _Bump. The fixture leaves both robots inactive, so a test can change
 * the shared material or stagger the activations first.
 */
#include "robots/obj_bot5_track.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two type-5 robots whose bodies share one material, each with a track.
class TrackTest : public testing::Test {
protected:
    TrackTest() {
        shared->setMainTexture(sky::Texture::white());
        for (int i = 0; i < 2; ++i) {
            sky::SceneObject& robot = world.createObject("bot_05");
            robot.setActive(false);
            sky::SceneObject& body = world.createObject("joint_base", &robot);
            auto& bodyRenderer =
                body.addComponent<sky::MeshRenderer>(sky::Mesh::box(sky::Vec3(1.0f)), shared);
            sky::SceneObject& track = world.createObject("track", &body);
            // The track starts with a material of its own, so finding the body's skin on it later
            // proves that activation replaced it.
            renderers[i] = &track.addComponent<sky::MeshRenderer>(
                sky::Mesh::box(sky::Vec3(1.0f)),
                sky::Material::create("Customizado/BG_Unlit_texture_color"));
            tracks[i] = &track.addComponent<skylorn::obj_bot5_track>();
            tracks[i]->bot05Renderer = &bodyRenderer;
            robots[i] = &robot;
        }
    }

    std::shared_ptr<sky::Material> shared = sky::Material::create("Customizado/Toon Bump Specular");
    sky::World world;
    sky::SceneObject* robots[2]{};
    sky::MeshRenderer* renderers[2]{};
    skylorn::obj_bot5_track* tracks[2]{};
};

// The x offset runs up from -0.266 to 0 and jumps back, never above 0, the first frame
// already jumping from 0.
TEST_F(TrackTest, ScrollsWithinItsWrap) {
    robots[0]->setActive(true);
    world.step(kFrame);
    // The offset starts at 0, so the first step takes it above 0 and it lands on kWrapTo at once.
    EXPECT_FLOAT_EQ(tracks[0]->uvOffset.x, skylorn::obj_bot5_track::kWrapTo);
    int wraps = 0;
    float last = tracks[0]->uvOffset.x;
    for (int i = 0; i < 60 * 4; ++i) {
        world.step(kFrame);
        const float x = tracks[0]->uvOffset.x;
        ASSERT_LE(x, 0.0f);
        // The offset otherwise grows, so a fall from one frame to the next can be nothing but a
        // wrap.
        wraps += x < last ? 1 : 0;
        last = x;
        const sky::Material& own = *renderers[0]->sharedMaterial();
        ASSERT_EQ(own.textureOffset("_MainTex"), tracks[0]->uvOffset);
        ASSERT_EQ(own.textureOffset("_Bump"), tracks[0]->uvOffset);
    }
    // One step adds 0.15 / 60 = 0.0025, so climbing 0.266 takes 107 frames. The 240 frames after
    // the first jump hold wraps at 107 and 214.
    EXPECT_EQ(wraps, 2); // about every 1.77 s
}

// From -0.266 to 0 at 0.15 a second: a wrap every 1.77 s, the lowest offset the wrap's own.
TEST_F(TrackTest, WrapsEveryOneAndThreeQuarterSeconds) {
    robots[0]->setActive(true);
    std::vector<float> wraps;
    // Starting at 0 makes the jump of the first frame count as a wrap too.
    float last = 0.0f;
    float lowest = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        world.step(kFrame);
        const float x = tracks[0]->uvOffset.x;
        if (x < last) {
            wraps.push_back(float(i) * kFrame);
        }
        lowest = std::min(lowest, x);
        last = x;
    }
    // The jump at frame 0 plus those at 107, 214 and 321 make four within 360 frames.
    ASSERT_EQ(wraps.size(), 4u);
    for (std::size_t i = 1; i < wraps.size(); ++i) {
        // A wrap waits for a whole frame: 107 frames are 1.783 s against the exact 1.773 s, hence
        // the tolerance of one frame.
        EXPECT_NEAR(wraps[i] - wraps[i - 1], 0.266f / 0.15f, kFrame);
    }
    EXPECT_FLOAT_EQ(lowest, skylorn::obj_bot5_track::kWrapTo);
}

// Each track wears the body's material as it is at the activation, skin included, and
// scrolls only its own.
TEST_F(TrackTest, ScrollsItsOwnCopyOfTheBodysMaterial) {
    auto skin = sky::Texture::fromPixels("skin_2", 1, 1, {200, 40, 40, 255});
    // Set after the fixture is built but before activation, so a copy taken any earlier would lack
    // this skin.
    shared->setMainTexture(skin);
    robots[0]->setActive(true);
    // Half a second's head start puts the two offsets apart; tracks started together would scroll
    // alike and prove nothing about separate state.
    world.advance(0.5f);
    robots[1]->setActive(true);
    world.step(kFrame);
    EXPECT_EQ(renderers[0]->sharedMaterial()->mainTexture(), skin);
    EXPECT_NE(renderers[0]->sharedMaterial(), shared);
    EXPECT_NE(renderers[0]->sharedMaterial(), renderers[1]->sharedMaterial());
    EXPECT_NE(tracks[0]->uvOffset, tracks[1]->uvOffset);
    EXPECT_EQ(shared->textureOffset("_MainTex"), sky::Vec2(0.0f));
}

} // namespace
