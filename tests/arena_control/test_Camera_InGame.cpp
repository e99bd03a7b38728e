/*
 * Checks Camera_InGame on a hand-built camera with short clips of known positions. The camera
 * rests where it was put, flies the clip chosen by the stage after StartCamAnimation, and once the
 * wait is over follows the character. The tests place the character, step the world and compare
 * the camera's position with values worked out from the follow rule. Most of the follow tests call
 * finishIntro first, because the camera does not follow before camReady is set.
 */
#include "arena_control/Camera_InGame.h"

#include "arena/SpawnBots_Core.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

using sky::Vec3;
using skylorn::Camera_InGame;
using skylorn::DataHolder;

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kSceneSpot{30.0f, 30.0f, -10.0f}; // where the scene data puts the camera

// Compares each axis by itself, so a failure tells which one is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The arena's main camera with its introduction clips, which swing it along a path that ends
// before the wait does, a shake clip, and the character at its start point.
class Camera_InGameTest : public ::testing::Test {
protected:
    // All three introduction names share one clip that moves x from 0 to 48 in 8 seconds, or 6
    // units a second, so the camera's x tells how far the clip has played.
    Camera_InGameTest()
        : intro("cam_intro", 8.0f), shake("cam_shake_01", 0.5f, sky::WrapMode::Loop) {
        skylorn::ResetGameState();
        intro.addPositionKey("", 0.0f, {0.0f, 40.0f, -30.0f});
        intro.addPositionKey("", 8.0f, {48.0f, 40.0f, -30.0f});
        shake.addPositionKey("", 0.0f, {0.0f, 1.0f, 0.0f});
        shake.addPositionKey("", 0.5f, {0.5f, 0.0f, 0.0f});

        // The object stays inactive while it is put together, so Camera_InGame wakes with its
        // clips and startAnim already there.
        cameraObject.setActive(false);
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition(kSceneSpot);
        cameraObject.addComponent<sky::Camera>();
        clips = &cameraObject.addComponent<sky::ClipPlayer>();
        // Without this a clip could start on waking and move the camera away from kSceneSpot
        // before StartCamAnimation is called.
        clips->setPlayAutomatically(false);
        for (const char* name : {"cam_intro_01", "cam_intro_02", "cam_intro_03"}) {
            clips->addClip(intro, name);
        }
        clips->addClip(shake);
        cam = &cameraObject.addComponent<Camera_InGame>();
        cam->startAnim = {"cam_intro_01", "cam_intro_02", "cam_intro_03"};
        cameraObject.setActive(true);

        player.transform().setPosition({30.0f, 0.76f, 20.0f});
        DataHolder::player01 = &player;
        world.step(kFrame);
    }
    ~Camera_InGameTest() override { skylorn::ResetGameState(); }

    // Leaves the camera ready to follow. A failed ASSERT in here ends this helper and not the test
    // that called it.
    void finishIntro() {
        cam->StartCamAnimation();
        world.advance(float(skylorn::SpawnBots_Core::camTimeStart));
        ASSERT_TRUE(cam->camReady);
    }

    Vec3 cameraAt() const { return cameraObject.transform().position(); }

    sky::AnimationClip intro;
    sky::AnimationClip shake;
    // The world has to be declared before the two references below, which are initialised with
    // objects it creates.
    sky::World world;
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    sky::SceneObject& player = world.createObject("player01");
    sky::ClipPlayer* clips = nullptr;
    Camera_InGame* cam = nullptr;
};

// The target takes the character's x and its z less 15, each held within the stage's bounds, at a
// height of 26.2 whatever the character's own height. On stage 1, x 40 is held to 32 while z 20
// gives 5. On stage 0, x 10 is raised to 25, and z 40 gives 25, which is held to 9.
TEST_F(Camera_InGameTest, FollowTargetKeepsFifteenBehindWithinTheStageBounds) {
    struct Case {
        int stage;
        Vec3 player;
        Vec3 target;
    } cases[] = {
        {0, {30.0f, 0.76f, 20.0f}, {30.0f, 26.2f, 5.0f}},
        {1, {40.0f, 0.76f, 20.0f}, {32.0f, 26.2f, 5.0f}},
        {2, {30.0f, 0.76f, 0.0f}, {30.0f, 26.2f, 2.5f}},
        {0, {10.0f, 5.0f, 40.0f}, {25.0f, 26.2f, 9.0f}},
        {1, {29.0f, 0.76f, 10.0f}, {29.0f, 26.2f, -3.0f}},
        {2, {36.0f, 0.76f, 30.0f}, {35.0f, 26.2f, 6.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        expectNear(cam->FollowTarget(c.stage, c.player), c.target);
    }
}

TEST_F(Camera_InGameTest, IntroPlaysTheStageClipAndHandsOverControlAfterTheWait) {
    // The stage number is the index into startAnim, so stage 1 plays the second clip.
    DataHolder::GameStage(1);
    cam->StartCamAnimation();
    EXPECT_TRUE(clips->isPlaying("cam_intro_02"));
    EXPECT_FALSE(clips->isPlaying("cam_intro_01"));

    world.advance(4.0f);
    // Four seconds at 6 units a second make 24. The tolerance of 0.5 allows for a few frames'
    // difference at 0.1 units a frame.
    EXPECT_NEAR(cameraAt().x, 24.0f, 0.5f) << "the clip flies the camera meanwhile";
    // Together with the four seconds above this stops 0.1 s short of the wait, and the next
    // advance covers the rest.
    world.advance(float(skylorn::SpawnBots_Core::camTimeStart) - 4.1f);
    EXPECT_FALSE(cam->camReady);
    EXPECT_FALSE(DataHolder::CanControl());

    world.advance(0.1f);
    EXPECT_TRUE(cam->camReady);
    EXPECT_TRUE(DataHolder::CanControl());
}

TEST_F(Camera_InGameTest, StandsWhereTheSceneDataPutsItUntilTheIntroIsOver) {
    // The follow target for this place is far from kSceneSpot, so a camera that followed too early
    // would show. StartCamAnimation is not called, and twelve seconds alone must not make the
    // camera ready.
    player.transform().setPosition({40.0f, 0.76f, 0.0f});
    world.advance(12.0f);
    expectNear(cameraAt(), kSceneSpot);
    EXPECT_FALSE(cam->camReady);
}

// A step closes ten times its seconds of the remaining gap, and at most all of it: 0.1 s closes
// the whole gap, 0.25 s does not overshoot, and 1/60 s closes a sixth.
TEST_F(Camera_InGameTest, ATenthOfASecondReachesTheTargetAndASixtiethClosesASixth) {
    finishIntro();
    world.step(0.1f);
    expectNear(cameraAt(), {30.0f, 26.2f, 5.0f});
    // The shake clip's own positions lie close to the origin. The camera still stands on its
    // target after the step only if the follow writes the position after the clip has.
    clips->crossFade("cam_shake_01", 0.0f); // the follow comes after the clips
    world.step(0.25f);
    expectNear(cameraAt(), {30.0f, 26.2f, 5.0f});
    clips->stop("cam_shake_01");
    world.step(0.1f);

    player.transform().setPosition({40.0f, 0.76f, 26.0f}); // stage 0: target (35, 26.2, 9)
    world.step(kFrame);
    // The gaps are 35 - 30 = 5 in x and 9 - 5 = 4 in z, and one frame closes a sixth of each.
    expectNear(cameraAt(), {30.0f + 5.0f / 6.0f, 26.2f, 5.0f + 4.0f / 6.0f});
    world.advance(3.0f);
    expectNear(cameraAt(), {35.0f, 26.2f, 9.0f}, 1e-3f);
}

TEST_F(Camera_InGameTest, StageOneHoldsTheRightEdgeWhileTheCharacterRunsOn) {
    DataHolder::GameStage(1);
    finishIntro();
    world.step(0.1f);
    // The character runs 13 units beyond the edge at x 32. The bound is checked in each frame, so
    // a brief overshoot would fail too, and not just a wrong resting place.
    for (float x = 30.0f; x <= 45.0f; x += 0.5f) {
        player.transform().setPosition({x, 0.76f, 20.0f});
        world.step(kFrame);
        EXPECT_LE(cameraAt().x, 32.0f + 1e-4f);
    }
    world.advance(2.0f);
    EXPECT_NEAR(cameraAt().x, 32.0f, 1e-3f);
}

TEST_F(Camera_InGameTest, StandsStillWhileTheTimeScaleIsZero) {
    finishIntro();
    world.step(0.1f);
    // No game time passes at scale zero, so the share of the gap closed is zero as well. The new
    // target is (35, 26.2, 9), and ten ordinary frames would have closed about 84 percent of the
    // way to it.
    world.setTimeScale(0.0f);
    player.transform().setPosition({35.0f, 0.76f, 24.0f});
    for (int i = 0; i < 10; ++i) {
        world.step(kFrame);
    }
    expectNear(cameraAt(), {30.0f, 26.2f, 5.0f});
    world.setTimeScale(1.0f);
}

} // namespace
