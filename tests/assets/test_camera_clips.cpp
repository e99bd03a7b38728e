/*
 * Plays the intro flight of three stages in a world holding just a camera and a character, and
 * checks the flight's length, lowest point and end. The constructor sets the stage, wires the
 * clips and the follow onto the camera and takes one step; the test then starts the flight and
 * steps at 60 Hz until camReady. Stage and character are handed over through the static
 * DataHolder, which is filled before the world first steps.
 */
#include "arena/SpawnBots_Core.h"
#include "arena_control/Camera_InGame.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using sky::Vec3;
using skylorn::Camera_InGame;
using skylorn::DataHolder;

std::string clipFile() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return std::string(dir ? dir : SKYLORN_ASSET_DIR) + "/clips/camera_intro.json";
}

const char* const kIntros[] = {"cam_intro_stage01", "cam_intro_stage02", "cam_intro_stage03"};

class CameraIntroduction : public ::testing::TestWithParam<int> {
protected:
    CameraIntroduction() {
        skylorn::ResetGameState();
        library.loadFile(clipFile());
        DataHolder::GameStage(GetParam());
        // The camera stays inactive until its clips and startAnim are filled in, so it does not go
        // live half wired.
        camera.setActive(false);
        camera.setTag("MainCamera");
        camera.addComponent<sky::Camera>();
        auto& player = camera.addComponent<sky::ClipPlayer>();
        player.setPlayAutomatically(false);
        for (const char* name : kIntros) {
            player.addClip(library.clip(name));
        }
        follow = &camera.addComponent<Camera_InGame>();
        follow->startAnim = {kIntros[0], kIntros[1], kIntros[2]};
        camera.setActive(true);
        character.transform().setPosition({30.0f, 0.76f, 20.0f});
        DataHolder::player01 = &character;
        world.step(1.0f / 60.0f);
    }
    ~CameraIntroduction() override { skylorn::ResetGameState(); }

    sky::ClipLibrary library;
    // Declared ahead of camera and character: members initialise in this order, and both
    // references come from createObject on it.
    sky::World world;
    sky::SceneObject& camera = world.createObject("Main Camera");
    sky::SceneObject& character = world.createObject("player01");
    Camera_InGame* follow = nullptr;
};

// The follow takes over without a jump: the flight ends where the follow would put the camera
// with the character at its start, looking down at it, and it stays above the floor.
TEST_P(CameraIntroduction, EndsWhereTheFollowTakesOverWithoutLeavingTheSky) {
    const float wait = float(skylorn::SpawnBots_Core::camTimeStart);
    EXPECT_LE(library.clip(kIntros[GetParam()]).length(), wait);
    follow->StartCamAnimation();
    float lowest = 1e9f;
    Vec3 last{0.0f};
    // The step comes before the test of camReady, so the frame that sets it is not recorded and
    // last keeps the flight's final position.
    for (world.step(1.0f / 60.0f); !follow->camReady; world.step(1.0f / 60.0f)) {
        last = camera.transform().position();
        lowest = std::min(lowest, last.y);
    }
    EXPECT_GT(lowest, 1.5f);
    const Vec3 target = follow->FollowTarget(GetParam(), character.transform().position());
    EXPECT_LT(glm::distance(last, target), 0.05f);
    const Vec3 forward = camera.transform().forward();
    // A 60 degree downward pitch means forward.y near -0.866; the sign is flipped so that looking
    // down counts as positive.
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 60.0f, 0.5f);
    EXPECT_NEAR(forward.x, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Stages, CameraIntroduction, ::testing::Range(0, 3),
                         [](const auto& c) { return "stage" + std::to_string(c.param); });

} // namespace
