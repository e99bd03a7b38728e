/*
 * Loads the real clips and character templates and checks the eight character models for their
 * parts, size, skin, movement and differences in outline. The fixture builds one model per test
 * under a player01 root, as a child of it, and takes one step, so the tests see a model that has
 * already run a frame. The last test needs all eight at once and therefore builds its own world.
 * Sizes come from extentOf, which measures whatever renderers lie under the object it is given.
 */
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/content/template_loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sky::SceneObject;
using sky::Vec3;

fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

constexpr Vec3 kStart{30.0f, 0.76f, 20.0f}; // the root's place at a round's start

// What the player animation and the character choice reach on every model.
const char* const kJoints[] = {
    "joint_root",
    "joint_root/joint_body",
    "joint_root/joint_body/joint_head",
    "joint_root/joint_body/joint_armL",
    "joint_root/joint_body/joint_armR",
    "joint_root/joint_legL",
    "joint_root/joint_legR",
    "obj_AO",
};
const char* const kClips[] = {"char_run", "char_run_shield", "char_stand01", "char_stand02",
                              "char_abduct"};
const char* const kLimbs[] = {"joint_root/joint_body",
                              "joint_root/joint_body/joint_head",
                              "joint_root/joint_body/joint_armL",
                              "joint_root/joint_body/joint_armR",
                              "joint_root/joint_legL",
                              "joint_root/joint_legR"};

// Starts inside out, min above max, so the first corner sets both ends. An object without
// renderers keeps these values, and its size comes out hugely negative.
struct Extent {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
};

// The world-space box around every renderer under `object`.
Extent extentOf(const SceneObject& object) {
    std::vector<sky::MeshRenderer*> renderers;
    object.getComponentsInChildren(renderers);
    Extent e;
    for (const sky::MeshRenderer* r : renderers) {
        const sky::Bounds& b = r->mesh()->bounds();
        const sky::Mat4 m = r->transform().localToWorldMatrix();
        // Each bit of corner picks min or max on one axis: 5 is binary 101, so max x, min y, max
        // z. All eight are transformed because under a rotation any of them can become the
        // outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                             (corner & 4) ? b.max.z : b.min.z);
            const Vec3 world(m * sky::Vec4(local, 1.0f));
            e.min = glm::min(e.min, world);
            e.max = glm::max(e.max, world);
        }
    }
    return e;
}

class Character : public ::testing::TestWithParam<int> {
protected:
    Character() {
        for (const auto& entry : fs::directory_iterator(assetRoot() / "clips")) {
            if (entry.path().extension() == ".json") {
                clips.loadFile(entry.path().string());
            }
        }
        // The clips are loaded first: the loader was given the library, and the templates are then
        // read against a filled one.
        loader.loadFile(assetRoot() / "templates" / "characters.json");
        root = &world.instantiate(world.templateNamed("player01"));
        root->transform().setPosition(kStart);
        model = &world.instantiate(world.templateNamed(name()), root);
        world.step(1.0f / 60.0f);
    }

    std::string name() const { return "char_0" + std::to_string(GetParam()); }

    sky::World world;
    sky::ClipLibrary clips;
    // The loader is built from world and clips, so it has to stay declared after both.
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    SceneObject* root = nullptr;
    SceneObject* model = nullptr;
};

TEST_P(Character, HasTheJointsEffectsAndClipsThePlayerAnimationUses) {
    for (const char* path : kJoints) {
        EXPECT_NE(model->findChild(path), nullptr) << path;
    }
    for (const char* effect : {"fx_abduct", "fx_abduct_beam"}) {
        const SceneObject* fx = model->findChild(effect);
        ASSERT_NE(fx, nullptr) << effect;
        EXPECT_FALSE(fx->activeSelf()) << effect << " shows only in the abduction";
    }
    const auto& player = model->component<sky::ClipPlayer>();
    for (const char* clip : kClips) {
        EXPECT_TRUE(player.hasState(clip)) << clip;
    }
    EXPECT_TRUE(player.isPlaying("char_stand01")) << "a new model stands";
}

TEST_P(Character, StandsOnTheFloorSmallerThanARobot) {
    // Only joint_root is measured, which leaves obj_AO and the effects out of the height and
    // width. The root sits at 0.76, so feet at world height 0 lie 0.76 below it.
    const Extent body = extentOf(model->child("joint_root"));
    EXPECT_NEAR(body.min.y, 0.0f, 0.03f) << "its feet are on the floor";
    const float height = body.max.y - body.min.y;
    EXPECT_GT(height, 1.0f);
    EXPECT_LT(height, 1.7f);
    EXPECT_LT(body.max.x - body.min.x, 1.2f);
    EXPECT_NEAR(model->child("obj_AO").transform().position().y, 0.02f, 0.01f);
}

TEST_P(Character, WearsItsOwnSkin) {
    const auto& body = model->child("joint_root/joint_body").component<sky::MeshRenderer>();
    const auto texture = body.sharedMaterial()->mainTexture();
    ASSERT_NE(texture, nullptr);
    // The number has no leading zero here: char_03 must wear character3.png.
    EXPECT_EQ(fs::path(texture->name()).filename(),
              "character" + std::to_string(GetParam()) + ".png");
}

// Every clip moves the limbs: no clip leaves the model frozen in its rest pose.
TEST_P(Character, EveryClipMovesItsLimbs) {
    auto& player = model->component<sky::ClipPlayer>();
    for (const char* clip : kClips) {
        SCOPED_TRACE(clip);
        player.play(clip);
        float largest = 0.0f;
        std::vector<sky::Quat> before;
        for (const char* limb : kLimbs) {
            // The baseline is read anew for each clip, because one model plays all five in turn
            // and enters each in the pose it then holds.
            before.push_back(model->child(limb).transform().localRotation());
        }
        for (int frame = 0; frame < 40; ++frame) {
            world.step(1.0f / 60.0f);
            for (std::size_t i = 0; i < std::size(kLimbs); ++i) {
                const sky::Quat now = model->child(kLimbs[i]).transform().localRotation();
                // The product is the turn from the baseline to now. Only the largest over all
                // limbs and 40 frames (two thirds of a second) is kept, so a single limb passing 4
                // degrees is enough.
                largest =
                    std::max(largest, glm::degrees(glm::angle(now * glm::inverse(before[i]))));
            }
        }
        EXPECT_GT(largest, 4.0f);
    }
}

// Range leaves out its end, so this runs 1 to 8.
INSTANTIATE_TEST_SUITE_P(Eight, Character, ::testing::Range(1, 9),
                         [](const auto& c) { return "char_0" + std::to_string(c.param); });

// The roster reads at a glance: no two characters share a silhouette's size.
TEST(Characters, NoTwoShareAnOutline) {
    sky::World world;
    sky::ClipLibrary clips;
    for (const auto& entry : fs::directory_iterator(assetRoot() / "clips")) {
        if (entry.path().extension() == ".json") {
            clips.loadFile(entry.path().string());
        }
    }
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    loader.loadFile(assetRoot() / "templates" / "characters.json");
    std::vector<Vec3> sizes;
    for (int n = 1; n <= 8; ++n) {
        const SceneObject& model =
            world.instantiate(world.templateNamed("char_0" + std::to_string(n)));
        // No step has run, so the models are compared as instantiated. Where they stand does not
        // matter, since only max minus min is kept.
        const Extent e = extentOf(model.child("joint_root"));
        sizes.push_back(e.max - e.min);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            // The distance joins all three axes: 0.02 apart in both width and height gives about
            // 0.028 and fails, while 0.03 and 0.02 give about 0.036 and pass.
            EXPECT_GT(glm::length(sizes[i] - sizes[j]), 0.03f)
                << "char_0" << i + 1 << " and char_0" << j + 1;
        }
    }
}

} // namespace
