/*
 * Plays scripted keys, touches, mouse, gamepad and accelerometer readings into a small world and
 * checks how far Controls moves the character in one frame. The tests pick a control scheme in
 * DataHolder, script some input, step the world and compare the displacement with direction times
 * speed times frame time. They also read playerStand and playerMoveToVector, which Controls
 * updates as it steers. DataHolder is static state that outlives a test, so the fixture resets it
 * before and after. Control is granted only after the first step, because the start-up of Controls
 * withdraws it.
 */
#include "player/Controls.h"

#include "core/heap_allocations.h"
#include "core/maths.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "platform/headless/scripted_input_source.h"
#include "player/VirtualJoystick_Position.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sky::Key;
using sky::Vec2;
using sky::Vec3;
using skylorn::Controls;
using skylorn::DataHolder;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const Vec3 kStartPoint{30.0f, 0.76f, 20.0f};

// Compares axis by axis. The default tolerance is about a thousandth of one frame's run (6.4125 /
// 60 = 0.106875), so a wrong direction or speed shows while rounding does not.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The arena's camera looks down at the floor along +z, as in a round; the character stands
// at its start point with control given, as after the camera's introduction.
class ControlsTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the objects exist but still lack their
    // components. The sizes are set before the joystick is activated, because activation places it
    // for the current viewport.
    ControlsTest() {
        skylorn::ResetGameState();
        // The camera projects with the viewport size and the script reports the screen size. Both
        // have to agree, or pixels from onScreen would not match the scripted touches.
        world.render().setViewportSize(kWidth, kHeight);
        script.setScreenSize(kWidth, kHeight);

        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({30.0f, 26.2f, 5.0f});
        cameraObject.transform().setEulerAngles({50.0f, 0.0f, 0.0f});
        camera = &cameraObject.addComponent<sky::Camera>();

        joystick.setActive(false);
        joystick.addComponent<sky::SpriteRenderer>();
        joystick.addComponent<skylorn::VirtualJoystick_Position>();
        joystick.setActive(true);

        // Inactive until the controller, Controls and its joystickSprite are in place, so that
        // Controls does not start up half wired.
        player.setActive(false);
        player.transform().setPosition(kStartPoint);
        player.addComponent<sky::CharacterController>();
        controls = &player.addComponent<Controls>();
        controls->joystickSprite = &joystick;
        player.setActive(true);
        // Activation and this first step take Controls through its start-up, which sets CanControl
        // to false. Control granted any earlier would be withdrawn again and the character would
        // ignore the input.
        world.step(kFrame);
        DataHolder::CanControl(true);
    }
    ~ControlsTest() override { skylorn::ResetGameState(); }

    // Takes a plain int so that a test can also pass numbers that are no scheme, such as 6 and -1.
    void useScheme(int scheme) { DataHolder::op_Settings[4] = scheme; }

    // The character's displacement over one frame.
    Vec3 runFrame(float dt = kFrame) {
        const Vec3 before = player.transform().position();
        world.step(dt);
        return player.transform().position() - before;
    }

    // The flat run of one frame at the current speed.
    Vec3 expectedRun(Vec3 direction, float dt = kFrame) const {
        // The direction is scaled as it stands, so it has to be a unit vector, or zero for a
        // standing character.
        return direction * controls->playerSpeed * dt;
    }

    // Drops the depth and keeps pixels, in the same space as the scripted touches and mouse, with
    // y growing upwards.
    Vec2 onScreen(const sky::SceneObject& object) const {
        return Vec2(camera->worldToScreenPoint(object.transform().position()));
    }

    // The joystick object stays active throughout; being shown or hidden is a matter of its sprite
    // renderer alone.
    bool joystickShown() const { return joystick.component<sky::SpriteRenderer>().enabled(); }

    // Declared first because the references below are initialised from it, and so destroyed after
    // them.
    sky::World world;
    sky::ScriptedInputSource& script = sky::scriptedInput(world.platform());
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    // A child of the camera, so its local position is relative to the view and its local z is the
    // distance in front of the camera.
    sky::SceneObject& joystick = world.createObject("joystick", &cameraObject);
    sky::SceneObject& player = world.createObject("player01");
    sky::Camera* camera = nullptr;
    Controls* controls = nullptr;
};

TEST_F(ControlsTest, StartsHiddenFacingARandomWholeYawWithControlWithheld) {
    EXPECT_FALSE(joystickShown());
    const float yaw = player.transform().eulerAngles().y;
    // The start yaw is a whole number of degrees from 90 to 179, both included. The margins absorb
    // the rounding of turning a rotation back into angles.
    EXPECT_GE(yaw, 90.0f - 1e-3f);
    EXPECT_LE(yaw, 179.0f + 1e-3f);
    EXPECT_NEAR(yaw, std::round(yaw), 1e-3f);
    EXPECT_EQ(controls->Controller, player.getComponent<sky::CharacterController>());

    // The fixture has already granted control again, so a second world is needed to see it
    // withdrawn: control is given before the activation and is gone after the first step.
    sky::World fresh;
    auto& other = fresh.createObject("player01");
    other.setActive(false);
    other.addComponent<sky::CharacterController>();
    other.addComponent<Controls>().joystickSprite = &joystick;
    DataHolder::CanControl(true);
    other.setActive(true);
    fresh.step(kFrame);
    EXPECT_FALSE(DataHolder::CanControl());
}

// --- keys ------------------------------------------------------------------------------

struct KeysCase {
    const char* name;
    std::vector<Key> held;
    // Need not be of unit length; the test normalises it.
    Vec3 direction;
};

class ControlsKeys : public ControlsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ControlsKeys, RunAtFullSpeedDownBeforeUpAndLeftBeforeRight) {
    useScheme(Controls::Keys);
    for (const Key k : GetParam().held) {
        script.pressKey(k);
    }
    // A zero vector cannot be normalised, as that would divide by zero, so the case without keys
    // keeps it. W with D turns (1, 0, 1) into about (0.707, 0, 0.707), which makes a diagonal no
    // faster than a straight run.
    const Vec3 direction = glm::length(GetParam().direction) > 0.0f
                               ? glm::normalize(GetParam().direction)
                               : Vec3(0.0f);
    expectNear(runFrame(), expectedRun(direction));
    expectNear(controls->playerMoveToVector, direction);
    EXPECT_EQ(controls->playerStand, GetParam().held.empty());
}

// Opposite keys do not cancel out: S wins over W and A wins over D, also when one of the pair is
// an arrow key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsKeys,
    ::testing::Values(KeysCase{"Nothing", {}, {0, 0, 0}}, KeysCase{"W", {Key::W}, {0, 0, 1}},
                      KeysCase{"S", {Key::S}, {0, 0, -1}}, KeysCase{"A", {Key::A}, {-1, 0, 0}},
                      KeysCase{"D", {Key::D}, {1, 0, 0}},
                      KeysCase{"WAndSRunsBack", {Key::W, Key::S}, {0, 0, -1}},
                      KeysCase{"AAndDRunsLeft", {Key::A, Key::D}, {-1, 0, 0}},
                      KeysCase{"UpArrowAndS", {Key::Up, Key::S}, {0, 0, -1}},
                      KeysCase{"RightArrowAndA", {Key::Right, Key::A}, {-1, 0, 0}},
                      KeysCase{"DiagonalAsFastAsStraight", {Key::W, Key::D}, {1, 0, 1}},
                      KeysCase{"Arrows", {Key::Down, Key::Left}, {-1, 0, -1}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- gamepad ---------------------------------------------------------------------------

struct StickCase {
    const char* name;
    Vec2 stick;
    Vec3 direction; // zero: stands
};

class ControlsGamepad : public ControlsTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(ControlsGamepad, SmallDeflectionsStandAndAnyOtherRunsAtFullSpeed) {
    useScheme(Controls::GamepadAxes);
    script.setLeftStick(script.connectGamepad(), GetParam().stick);
    // The direction goes in without being normalised, so the table below has to hold unit vectors
    // or zero.
    expectNear(runFrame(), expectedRun(GetParam().direction));
    EXPECT_EQ(controls->playerStand, GetParam().direction == Vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsGamepad,
    ::testing::Values(StickCase{"Centred", {0, 0}, {0, 0, 0}},
                      StickCase{"BelowTheStepOnBoth", {0.09f, 0.09f}, {0, 0, 0}},
                      StickCase{"AtTheStepRight", {0.1f, 0}, {1, 0, 0}},
                      StickCase{"AtTheStepBack", {0, -0.1f}, {0, 0, -1}},
                      StickCase{"OneAxisBelowTheStep", {0.09f, 0.6f}, {0, 0, 1}},
                      StickCase{
                          "DiagonalIsNormalised", {-0.5f, 0.5f}, {-0.70710678f, 0, 0.70710678f}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- tilt ------------------------------------------------------------------------------

struct TiltCase {
    const char* name;
    // The reading taken as level; the tilt is the current reading minus this one.
    Vec2 centre;
    Vec2 reading; // accelerometer x and y
    Vec3 direction;
};

class ControlsTilt : public ControlsTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(ControlsTilt, OffsetsFromTheCalibrationPastTheThresholdRunAtFullSpeed) {
    useScheme(Controls::Tilt);
    DataHolder::TiltCenter(GetParam().centre);
    script.setAcceleration({GetParam().reading, -0.9f});
    expectNear(runFrame(), expectedRun(GetParam().direction));
    expectNear(controls->playerMoveToVector, GetParam().direction);
    EXPECT_EQ(controls->playerStand, GetParam().direction == Vec3(0.0f));
}

// Here the threshold of 0.035 applies to the offset as a whole and has to be exceeded. (-0.03,
// -0.03) is below it on both axes but 0.042 long, so it runs. With the centre at (0.25, -0.5), a
// reading of (0.25, -0.2) is an offset of (0, 0.3) and runs along +z.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsTilt,
    ::testing::Values(TiltCase{"Level", {0, 0}, {0, 0}, {0, 0, 0}},
                      TiltCase{"AtTheThreshold", {0, 0}, {0.035f, 0}, {0, 0, 0}},
                      TiltCase{"JustPastTheThreshold", {0, 0}, {0, 0.036f}, {0, 0, 1}},
                      TiltCase{"DiagonalPastTheThreshold",
                               {0, 0},
                               {-0.03f, -0.03f},
                               {-0.70710678f, 0, -0.70710678f}},
                      TiltCase{"FromTheCalibration", {0.25f, -0.5f}, {0.25f, -0.2f}, {0, 0, 1}},
                      TiltCase{"CalibratedPoseStands", {0.25f, -0.5f}, {0.25f, -0.5f}, {0, 0, 0}},
                      TiltCase{"FarPastFull", {0, 0}, {-2.0f, 0}, {-1, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- towards the finger ----------------------------------------------------------------

struct FingerCase {
    const char* name;
    Vec2 offset; // pixels from the character's screen position
    bool moves;
};

class ControlsTowardsFinger : public ControlsTest,
                              public ::testing::WithParamInterface<FingerCase> {};

// On a 1080-pixel screen a finger within 36 pixels of the character holds it still.
TEST_P(ControlsTowardsFinger, RunsTowardsTheFingerInViewportUnitsOutsideTheDeadZone) {
    useScheme(Controls::TowardsFinger);
    // Read before any frame runs. The first frame below leaves the character in place, so the
    // offset still holds in the second.
    const Vec2 character = onScreen(player);
    const Vec2 finger = character + GetParam().offset;
    // Pixels are divided by the screen's width and height before normalising, so a diagonal in
    // pixels is not one on the floor: (200, -200) becomes (0.104, -0.185) and then about (0.490,
    // -0.872).
    const Vec3 direction =
        glm::normalize(Vec3(GetParam().offset.x / kWidth, 0.0f, GetParam().offset.y / kHeight));

    script.touchBegin(0, finger);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(controls->playerStand) << "a finger that just touched does not steer";

    const Vec3 moved = runFrame();
    // The direction is stored even inside the dead zone; only the movement and playerStand depend
    // on the distance.
    expectNear(controls->playerMoveToVector, direction);
    expectNear(moved, GetParam().moves ? expectedRun(direction) : Vec3(0.0f));
    EXPECT_EQ(controls->playerStand, !GetParam().moves);
}

// The distance counts in a straight line: (-25, 25) is 35.4 pixels away and holds still, as does
// 35.99 straight up, while 36.01 runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsTowardsFinger,
    ::testing::Values(FingerCase{"InsideTheDeadZone", {0, 35.99f}, false},
                      FingerCase{"InsideTheDeadZoneAslant", {-25.0f, 25.0f}, false},
                      FingerCase{"JustOutside", {0, 36.01f}, true},
                      FingerCase{"WideOfIt", {-300.0f, 0}, true},
                      FingerCase{"AslantInViewportUnits", {200.0f, -200.0f}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ControlsTest, TheHeldMouseSteersTowardsItselfWithoutTouches) {
    useScheme(Controls::TowardsFinger);
    script.setMousePosition(onScreen(player) + Vec2(0.0f, -200.0f));
    script.pressMouseButton(0);
    // Unlike a finger, the mouse steers in the very frame in which it is pressed.
    expectNear(runFrame(), expectedRun({0, 0, -1}));
    script.releaseMouseButton(0);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(controls->playerStand);
}

// --- fixed joystick --------------------------------------------------------------------

TEST_F(ControlsTest, FixedJoystickShowsAndSteersFromItsCentreToAFingerAnywhere) {
    useScheme(Controls::FixedJoystick);
    world.step(kFrame);
    EXPECT_TRUE(joystickShown());

    // Nothing moves the camera in this test and the joystick hangs from it, so its place on the
    // screen is read once for all the cases.
    const Vec2 centre = onScreen(joystick);
    // Directions are again in viewport units. With the joystick 192 pixels from the left and the
    // bottom, the top right corner is (0.9, 0.822) away, which normalises to about (0.738, 0.674).
    struct Case {
        Vec2 finger;
        Vec3 direction;
    } cases[] = {
        {{kWidth, kHeight},
         glm::normalize(Vec3(1.0f - centre.x / kWidth, 0.0f, 1.0f - centre.y / kHeight))},
        {{0.0f, centre.y}, {-1, 0, 0}},
        {{centre.x, kHeight - 1.0f}, {0, 0, 1}},
        {centre + Vec2(1.0f, 0.0f), {1, 0, 0}}, // distance does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
        script.touchBegin(0, c.finger);
        // The frame in which the finger touches down only stands; the next one, with the finger
        // unmoved, steers.
        expectNear(runFrame(), Vec3(0.0f));
        EXPECT_TRUE(controls->playerStand);
        expectNear(runFrame(), expectedRun(c.direction));
        EXPECT_FALSE(controls->playerStand);
        script.touchEnd(0);
        expectNear(runFrame(), Vec3(0.0f));
        EXPECT_TRUE(controls->playerStand);
        // One more frame passes between lifting finger 0 and the next case putting the same finger
        // down.
        world.step(kFrame);
    }
}

TEST_F(ControlsTest, FixedJoystickFollowsTheHeldMouseWithoutTouches) {
    useScheme(Controls::FixedJoystick);
    script.setMousePosition(onScreen(joystick) + Vec2(0.0f, 500.0f));
    script.pressMouseButton(0);
    expectNear(runFrame(), expectedRun({0, 0, 1}));
    script.releaseMouseButton(0);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(controls->playerStand);
}

// The steering finger is picked by its id and not by its place in the list of touches, so a second
// finger can neither take over nor disturb the run.
TEST_F(ControlsTest, OnlyFingerZeroSteersWhereverItIsInTheList) {
    useScheme(Controls::FixedJoystick);
    const Vec2 centre = onScreen(joystick);
    script.touchBegin(0, centre + Vec2(0.0f, 400.0f));
    script.touchBegin(1, centre + Vec2(400.0f, 0.0f));
    world.step(kFrame);
    // Finger 1 lies to the right and would give a run along +x if it counted; the expected +z
    // comes from finger 0 above the centre.
    script.touchMove(1, centre + Vec2(500.0f, 0.0f));
    expectNear(runFrame(), expectedRun({0, 0, 1}));

    script.touchEnd(0);
    world.step(kFrame);
    EXPECT_TRUE(controls->playerStand);
    // Set by hand to a value that standing would overwrite, so that a frame which wrongly handles
    // finger 1 as a lifted finger shows up.
    controls->playerStand = false;
    script.touchMove(1, centre + Vec2(600.0f, 0.0f));
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_FALSE(controls->playerStand) << "a frame without finger 0 changes nothing";

    script.touchBegin(0, centre - Vec2(400.0f, 0.0f)); // now second in the list
    world.step(kFrame);
    expectNear(runFrame(), expectedRun({-1, 0, 0}));
}

// --- floating joystick -----------------------------------------------------------------

TEST_F(ControlsTest, FloatingJoystickAppearsUnderTheFingerAndSteersAwayFromThere) {
    useScheme(Controls::FloatingJoystick);
    const Vec2 touched{1200.0f, 300.0f};
    script.touchBegin(0, touched);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(joystickShown());
    EXPECT_TRUE(controls->playerStand);
    // The joystick is placed through the camera, so a hundredth of a pixel is allowed for
    // projecting there and back.
    EXPECT_NEAR(glm::distance(onScreen(joystick), touched), 0.0f, 0.01f);
    EXPECT_NEAR(joystick.transform().localPosition().z, 1.0f, 1e-5f);

    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(controls->playerStand) << "a finger on the centre holds still";

    // The centre stays where the finger came down, so moving 50 pixels to the left gives a run
    // along -x.
    script.touchMove(0, touched + Vec2(-50.0f, 0.0f));
    expectNear(runFrame(), expectedRun({-1, 0, 0}));

    script.touchEnd(0);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_FALSE(joystickShown());
    EXPECT_TRUE(controls->playerStand);
}

TEST_F(ControlsTest, FloatingJoystickWorksWithTheMouseToo) {
    useScheme(Controls::FloatingJoystick);
    const Vec2 pressed{400.0f, 700.0f};
    script.setMousePosition(pressed);
    script.pressMouseButton(0);
    // The press puts the centre under the cursor, so there is no direction until the mouse moves
    // away from it.
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_TRUE(joystickShown());
    EXPECT_NEAR(glm::distance(onScreen(joystick), pressed), 0.0f, 0.01f);

    script.setMousePosition(pressed + Vec2(0.0f, -80.0f));
    expectNear(runFrame(), expectedRun({0, 0, -1}));

    script.releaseMouseButton(0);
    expectNear(runFrame(), Vec3(0.0f));
    EXPECT_FALSE(joystickShown());
    EXPECT_TRUE(controls->playerStand);
}

// --- shared rules ----------------------------------------------------------------------

TEST_F(ControlsTest, NothingHappensWithoutControlWhilePausedOrWithAnUnknownScheme) {
    useScheme(Controls::Keys);
    script.pressKey(Key::D);
    // Leaves playerStand false and playerMoveToVector at (1, 0, 0) as marks. W is held from then
    // on, so a frame that steered would turn the vector to (0, 0, 1), and one that stood the
    // character still would set playerStand.
    runFrame();
    ASSERT_FALSE(controls->playerStand);
    script.releaseKey(Key::D);
    script.pressKey(Key::W);

    struct Case {
        const char* name;
        bool canControl;
        bool paused;
        int scheme;
    } cases[] = {
        {"no control", false, false, Controls::Keys},
        {"paused", true, true, Controls::Keys},
        {"scheme 6", true, false, 6},
        {"scheme -1", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are set for each case because they are static and would otherwise carry
        // over from the case before.
        DataHolder::CanControl(c.canControl);
        DataHolder::GamePaused(c.paused);
        useScheme(c.scheme);
        expectNear(runFrame(), Vec3(0.0f));
        EXPECT_FALSE(controls->playerStand);
        expectNear(controls->playerMoveToVector, {1, 0, 0});
    }
}

TEST_F(ControlsTest, TurnsTowardsTheRunClosingTenTimesTheFrameTimeOfTheAngle) {
    useScheme(Controls::Keys);
    // The start yaw is random, so the test sets its own: facing -z, a quarter turn away from the
    // run along +x.
    player.transform().setRotation(sky::euler(0.0f, 180.0f, 0.0f));
    script.pressKey(Key::D);
    runFrame();
    // One frame closes 10 / 60, a sixth, of the 90 degrees and leaves about 75. The bounds are
    // wide enough not to pin down the exact kind of interpolation.
    const float remaining = sky::angle(player.transform().forward(), sky::kRight);
    EXPECT_GT(remaining, 60.0f);
    EXPECT_LT(remaining, 85.0f);
    runFrame(0.1f); // a tenth of a second or more closes the turn at once
    EXPECT_LT(sky::angle(player.transform().forward(), sky::kRight), 0.01f);
    EXPECT_NEAR(player.transform().up().y, 1.0f, 1e-5f);
}

TEST_F(ControlsTest, RunsThroughTheControllerSoWallsStopIt) {
    sky::SceneObject& wall = world.createObject("wall");
    // The wall's near face is at 23 - 0.5 = 22.5, and it spans x from 25 to 35, so the character
    // cannot slip past. An unhindered second would end at about z = 26.4; the lower bound of 21.5
    // proves that it did run up to the wall.
    wall.transform().setPosition({30.0f, 1.0f, 23.0f});
    wall.addComponent<sky::BoxCollider>().size = {10.0f, 2.0f, 1.0f};
    useScheme(Controls::Keys);
    script.pressKey(Key::W);
    world.advance(1.0f);
    EXPECT_LT(player.transform().position().z, 22.5f);
    EXPECT_GT(player.transform().position().z, 21.5f);
    EXPECT_NEAR(player.transform().position().y, kStartPoint.y, 1e-3f) << "no gravity";
}

TEST_F(ControlsTest, ASteadyFrameOfSteeringAllocatesNothing) {
    for (const int scheme : {Controls::Keys, Controls::FixedJoystick, Controls::TowardsFinger}) {
        SCOPED_TRACE(scheme);
        useScheme(scheme);
        // Key and mouse are held together so that the same script keeps the character running
        // under each of the three schemes.
        script.pressKey(Key::D);
        script.setMousePosition({kWidth * 0.9f, kHeight * 0.5f});
        script.pressMouseButton(0);
        // The first half second lets one-time allocations happen before the counting starts.
        world.advance(0.5f);
        const std::size_t before = sky::heapAllocations();
        world.advance(0.5f);
        EXPECT_EQ(sky::heapAllocations() - before, 0u);
        // Guards the measurement: a standing character would pass the allocation check without
        // having steered.
        EXPECT_FALSE(controls->playerStand);
        script.releaseKey(Key::D);
        script.releaseMouseButton(0);
        world.step(kFrame);
    }
}

struct PowerUpCase {
    int powerUp;
    float speed;
};

class ControlsPowerUp : public ControlsTest, public ::testing::WithParamInterface<PowerUpCase> {};

// Checks the speed twice, through PlayerSpeed and through the distance run in one frame, so the
// getter cannot drift from the speed in use. At 7.0 the frame covers 7 / 60 = 0.1167.
TEST_P(ControlsPowerUp, SetsTheRunSpeedAndKeepsItForAnUnknownPowerUp) {
    EXPECT_FLOAT_EQ(controls->PlayerSpeed(), 6.4125f);
    DataHolder::op_Options[0] = GetParam().powerUp;
    // The option alone changes nothing here; the speed is taken from it when this is called.
    controls->WhatPowerUp();
    EXPECT_FLOAT_EQ(controls->PlayerSpeed(), GetParam().speed);

    useScheme(Controls::Keys);
    script.pressKey(Key::W);
    expectNear(runFrame(), {0.0f, 0.0f, GetParam().speed * kFrame});
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlsPowerUp,
                         ::testing::Values(PowerUpCase{0, 6.2f}, PowerUpCase{1, 7.0f},
                                           PowerUpCase{2, 6.2f}, PowerUpCase{3, 6.2f},
                                           PowerUpCase{4, 6.2f}, PowerUpCase{5, 6.4125f},
                                           PowerUpCase{-1, 6.4125f}),
                         [](const auto& test) {
                             // Test names may not contain a minus sign, so -1 becomes
                             // PowerUpMinus1.
                             const int p = test.param.powerUp;
                             return p < 0 ? "PowerUpMinus" + std::to_string(-p)
                                          : "PowerUp" + std::to_string(p);
                         });

} // namespace
