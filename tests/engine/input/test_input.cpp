/*
 * Drives a headless world with scripted device events and checks what the input layer reports once
 * a frame has been stepped. A test scripts its events, steps the world, then reads; events
 * scripted after a step stay unseen until the next one. Two rules recur throughout: an edge such
 * as down, up, Began or Ended lasts one frame, and a second change to the same button or finger
 * waits for a later frame instead of being dropped. The closing tests save that state to bytes,
 * waiting events included, and load it into another world to check that both then run alike.
 */
#include "core/byte_stream.h"
#include "core/heap_allocations.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/scripted_input_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using sky::Input;
using sky::Key;
using sky::ScriptedInputSource;
using sky::TouchPhase;
using sky::Vec2;
using sky::Vec3;

// In seconds. Tests that check smoothing arithmetic pass their own longer or shorter step instead,
// so that the expected values come out as round numbers.
constexpr float kFrame = 1.0f / 60.0f;

// Gives a test its own world plus the scripted source behind that world's platform, so no held key
// or finger carries over between tests.
class InputTest : public ::testing::Test {
protected:
    void step(float dt = kFrame) { world.step(dt); }
    // Read-only view for the assertions. A test that changes a setting has to go through
    // world.input() instead.
    const Input& input() { return world.input(); }

    sky::World world;
    // Must stay declared after world: members are initialised in declaration order, and this
    // reference is obtained from the world's platform.
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
};

// --- buttons: keys, mouse buttons and gamepad buttons share the down/held/up rules -------

struct ButtonKind {
    // Becomes the suffix of the generated test name, so it has to be unique within the suite and
    // may hold only characters that GoogleTest accepts there.
    const char* name;
    // Receives the handle returned by connectGamepad; the key and mouse kinds ignore it.
    std::function<void(ScriptedInputSource&, int pad)> press;
    std::function<void(ScriptedInputSource&, int pad)> release;
    // The three queries are read after the step. down and up are the one-frame edges, held is the
    // lasting state and is already true in the frame of the down edge.
    std::function<bool(const Input&)> down;
    std::function<bool(const Input&)> held;
    std::function<bool(const Input&)> up;
};

// The order matters: the test picks out the compound actions with >= PressRelease, so a new value
// placed after that one would also be played as a press followed by a release.
enum Action { Nothing, Press, Release, PressRelease, PressReleasePress };

// One row is one frame: the action is scripted before the step, and the three flags are what the
// queries must return after it.
struct ButtonFrame {
    Action action;
    bool down;
    bool held;
    bool up;
};

class InputButtonRules : public ::testing::TestWithParam<ButtonKind> {};

// One change per button is applied in a frame and the rest wait in order. Row 8 queues press,
// release and press together: frame 8 shows the first press, frame 9 the release, frame 10 the
// second press as a new down, and frame 11 plain held. Rows 2 and 5 show that a press while held
// and a release while up make no edge.
TEST_P(InputButtonRules, DownAndUpLastExactlyOneFrameAndNothingIsLost) {
    const std::vector<ButtonFrame> frames = {
        {Press, true, true, false},
        {Nothing, false, true, false},
        {Press, false, true, false}, // no second down while held
        {Release, false, false, true},
        {Nothing, false, false, false},
        {Release, false, false, false},
        {PressRelease, true, true, false}, // a tap between two frames is seen in both
        {Nothing, false, false, true},
        {PressReleasePress, true, true, false},
        {Nothing, false, false, true},
        {Nothing, true, true, false},
        {Nothing, false, true, false},
    };
    sky::World world;
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
    // Connected for the key and mouse kinds too, so that one loop serves all kinds. The connection
    // is scripted ahead of the first press, and both are handled in frame 0.
    const int pad = script.connectGamepad("Pad");
    const ButtonKind& kind = GetParam();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ButtonFrame& f = frames[i];
        // The three conditions run in the order press, release, press, so a compound action queues
        // its events in the sequence its name gives, all before the single step below.
        if (f.action == Press || f.action >= PressRelease) {
            kind.press(script, pad);
        }
        if (f.action == Release || f.action >= PressRelease) {
            kind.release(script, pad);
        }
        if (f.action == PressReleasePress) {
            kind.press(script, pad);
        }
        world.step(kFrame);
        const Input& in = world.input();
        EXPECT_EQ(kind.down(in), f.down) << "frame " << i;
        EXPECT_EQ(kind.held(in), f.held) << "frame " << i;
        EXPECT_EQ(kind.up(in), f.up) << "frame " << i;
    }
}

// The two gamepad kinds cover the two query forms: with the button alone the pads are merged,
// while a second argument asks one pad by its place in the list of connected pads, here 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InputButtonRules,
    ::testing::Values(
        ButtonKind{"Key", [](ScriptedInputSource& s, int) { s.pressKey(Key::Return); },
                   [](ScriptedInputSource& s, int) { s.releaseKey(Key::Return); },
                   [](const Input& in) { return in.keyDown(Key::Return); },
                   [](const Input& in) { return in.key(Key::Return); },
                   [](const Input& in) { return in.keyUp(Key::Return); }},
        ButtonKind{"LeftMouseButton", [](ScriptedInputSource& s, int) { s.pressMouseButton(0); },
                   [](ScriptedInputSource& s, int) { s.releaseMouseButton(0); },
                   [](const Input& in) { return in.mouseButtonDown(0); },
                   [](const Input& in) { return in.mouseButton(0); },
                   [](const Input& in) { return in.mouseButtonUp(0); }},
        ButtonKind{"MiddleMouseButton", [](ScriptedInputSource& s, int) { s.pressMouseButton(2); },
                   [](ScriptedInputSource& s, int) { s.releaseMouseButton(2); },
                   [](const Input& in) { return in.mouseButtonDown(2); },
                   [](const Input& in) { return in.mouseButton(2); },
                   [](const Input& in) { return in.mouseButtonUp(2); }},
        ButtonKind{"GamepadSouthOnAnyPad",
                   [](ScriptedInputSource& s, int pad) { s.pressGamepadButton(pad, 0); },
                   [](ScriptedInputSource& s, int pad) { s.releaseGamepadButton(pad, 0); },
                   [](const Input& in) { return in.gamepadButtonDown(0); },
                   [](const Input& in) { return in.gamepadButton(0); },
                   [](const Input& in) { return in.gamepadButtonUp(0); }},
        ButtonKind{"GamepadEastOnTheFirstPad",
                   [](ScriptedInputSource& s, int pad) { s.pressGamepadButton(pad, 1); },
                   [](ScriptedInputSource& s, int pad) { s.releaseGamepadButton(pad, 1); },
                   [](const Input& in) { return in.gamepadButtonDown(1, 0); },
                   [](const Input& in) { return in.gamepadButton(1, 0); },
                   [](const Input& in) { return in.gamepadButtonUp(1, 0); }}),
    [](const auto& test) { return std::string(test.param.name); });

// Reads the space key in both hooks of the frame and, in one frame, presses it.
class SpaceWatcher : public sky::Component {
public:
    // Keeps a reference, so the log has to outlive any frame in which this component's hooks still
    // run.
    explicit SpaceWatcher(std::vector<std::string>& log) : m_log(log) {}
    void update() override {
        // Noted before the press below, so the log can show whether that press leaks into the
        // lateUpdate of the same frame.
        note("update");
        if (pressNow) {
            sky::scriptedInput(world().platform()).pressKey(Key::Space);
            pressNow = false;
        }
    }
    void lateUpdate() override { note("late"); }
    bool pressNow = false;

private:
    void note(const char* hook) {
        if (input().keyDown(Key::Space)) {
            m_log.push_back(hook);
        }
    }
    std::vector<std::string>& m_log;
};

// Input is frozen for the whole frame. The press is queued during the update of the second step,
// so neither that step's later hooks nor the second object see it; the third step shows it to both
// objects in both hooks.
TEST_F(InputTest, InputIsSampledOnceAtTheStartOfTheFrame) {
    std::vector<std::string> log;
    auto& watcher = world.createObject("a").addComponent<SpaceWatcher>(log);
    world.createObject("b").addComponent<SpaceWatcher>(log);
    step();
    watcher.pressNow = true;
    step();
    EXPECT_TRUE(log.empty()) << "a press made during a frame shows in the next one";
    step();
    // The two updates come before the two late hooks: the world finishes update for both objects
    // before it starts lateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "late", "late"}));
    // Cleared so that the next step proves the down edge has gone, although the space key is never
    // released.
    log.clear();
    step();
    EXPECT_TRUE(log.empty());
}

// The limit of one change per frame applies to a single button, so different keys do not delay
// each other. D is left alone to show that the others do not spill over.
TEST_F(InputTest, SeveralKeysChangeTogetherInOneFrame) {
    script.pressKey(Key::A);
    script.pressKey(Key::W);
    step();
    EXPECT_TRUE(input().keyDown(Key::A));
    EXPECT_TRUE(input().keyDown(Key::W));
    EXPECT_FALSE(input().key(Key::D));
}

// --- touches -------------------------------------------------------------------------------

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    script.touchBegin(0, {100, 200});
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().touch(0).position, Vec2(100, 200));
    EXPECT_EQ(input().touch(0).deltaPosition, Vec2(0, 0));

    // With no event for the finger, its touch stays listed and merely turns Stationary.
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Stationary);

    script.touchMove(0, {110, 180});
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().touch(0).position, Vec2(110, 180));
    EXPECT_EQ(input().touch(0).deltaPosition, Vec2(10, -20));
    // The time runs from the last change, not from the last frame: the touch began in step 1,
    // rested in step 2 and moved in step 3, which makes two frames.
    EXPECT_NEAR(input().touch(0).deltaTime, 2 * kFrame, 1e-5);

    script.touchMove(0, {110, 180}); // reported, but not moved
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().touch(0).deltaPosition, Vec2(0, 0));

    // An ended touch stays listed for one more frame at its last position, so that a reader can
    // see it end; the step after that removes it.
    script.touchEnd(0);
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().touch(0).position, Vec2(110, 180));

    step();
    EXPECT_EQ(input().touchCount(), 0);
}

// A canceled touch leaves the list the same way as an ended one: one frame with its final phase,
// then gone.
TEST_F(InputTest, CanceledIsFinalToo) {
    script.touchBegin(3, {5, 5});
    step();
    script.touchCancel(3);
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Canceled);
    step();
    EXPECT_EQ(input().touchCount(), 0);
}

// A move can be folded into the frame in which the touch begins, which is why Began already
// reports (12, 10). The end cannot, or the touch would vanish unseen, so it waits one frame.
TEST_F(InputTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    script.touchBegin(0, {10, 10});
    script.touchMove(0, {12, 10});
    script.touchEnd(0);
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().touch(0).position, Vec2(12, 10));
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(input().touchCount(), 0);
}

// Place in the list and finger id are separate things. When finger 0 leaves, finger 1 moves from
// place 1 to place 0 but keeps its id, and a finger 0 that comes back is appended after it. Code
// that follows a finger must therefore go by fingerId.
TEST_F(InputTest, FingerIdsStayWithTheirTouchesWhenAnEarlierFingerLifts) {
    script.touchBegin(0, {10, 10});
    script.touchBegin(1, {500, 300});
    step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_EQ(input().touch(1).fingerId, 1);

    script.touchEnd(0);
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().touch(1).phase, TouchPhase::Stationary);

    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).fingerId, 1);
    EXPECT_EQ(input().touch(0).position, Vec2(500, 300));
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Stationary);

    script.touchBegin(0, {20, 20}); // the id is free again
    step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(1).fingerId, 0);
    EXPECT_EQ(input().touch(1).phase, TouchPhase::Began);
}

// Both events carry id 0, so the new touch has to wait: the first frame still reports the old one,
// Ended at (10, 10), and the second reports Began at (300, 300). At no time are two touches listed
// under one id.
TEST_F(InputTest, AFingerIdReusedInOneFrameEndsTheOldTouchFirst) {
    script.touchBegin(0, {10, 10});
    step();
    script.touchEnd(0);
    script.touchBegin(0, {300, 300});
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().touch(0).position, Vec2(10, 10));
    step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().touch(0).position, Vec2(300, 300));
}

// The count grows while taps are close in both time and place. (102, 101) is near enough to (100,
// 100) to make 2, whereas (600, 100) starts again at 1, as does a tap in the same spot after a
// pause of one second.
TEST_F(InputTest, QuickTapsInOnePlaceCountUp) {
    // Takes two frames per tap. The count is read while the finger is down, and the ended touch
    // drops out in the step that begins the next tap, so place 0 is the current tap.
    const auto tap = [this](Vec2 at) {
        script.touchBegin(0, at);
        step();
        const int count = input().touch(0).tapCount;
        script.touchEnd(0);
        step();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({102, 101}), 2);
    EXPECT_EQ(tap({100, 100}), 3);
    EXPECT_EQ(tap({600, 100}), 1) << "elsewhere";
    world.advance(1.0f);
    EXPECT_EQ(tap({600, 100}), 1) << "too late";
}

TEST_F(InputTest, TooManyFingersAreIgnoredWithAWarning) {
    sky::setLogCapture(true);
    // The <= scripts one finger more than the limit, the smallest number that must trigger the
    // warning.
    for (int id = 0; id <= Input::kMaxTouches; ++id) {
        script.touchBegin(id, {float(id), 0});
    }
    step();
    sky::setLogCapture(false);
    EXPECT_EQ(input().touchCount(), Input::kMaxTouches);
    EXPECT_NE(sky::capturedLog().find("too many touches"), std::string_view::npos);
    // The captured text survives switching capture off, so it is emptied here to keep it out of
    // later checks.
    sky::clearCapturedLog();
}

// --- mouse ---------------------------------------------------------------------------------

TEST_F(InputTest, TheFirstTouchDrivesTheMouse) {
    // Set to a different place first, so that reading (40, 60) proves the touch overrides the real
    // pointer.
    script.setMousePosition({1, 1});
    script.touchBegin(0, {40, 60});
    step();
    EXPECT_TRUE(input().mouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), Vec3(40, 60, 0));

    // While finger 0 is down the pointer follows it alone, and the second finger adds neither a
    // click nor a position.
    script.touchBegin(1, {900, 600});
    script.touchMove(0, {45, 65});
    step();
    EXPECT_FALSE(input().mouseButtonDown(0)) << "a second finger is not a second click";
    EXPECT_TRUE(input().mouseButton(0));
    EXPECT_EQ(input().mousePosition(), Vec3(45, 65, 0));

    script.touchEnd(0);
    // Two steps are needed: in the first, finger 0 is still listed as Ended; by the second it has
    // gone and finger 1 has taken over the pointer. The simulated button stays held across the
    // change, with no new down edge.
    step();
    step();
    EXPECT_TRUE(input().mouseButton(0)) << "still a finger down";
    EXPECT_FALSE(input().mouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), Vec3(900, 600, 0));

    script.touchEnd(1);
    step();
    EXPECT_TRUE(input().mouseButtonUp(0));
    step();
    EXPECT_FALSE(input().mouseButton(0));
    EXPECT_EQ(input().mousePosition(), Vec3(900, 600, 0)) << "left where the finger lifted";
}

TEST_F(InputTest, MouseSimulationCanBeTurnedOff) {
    // The simulation must be on by default, otherwise the checks below would pass without the
    // setter doing anything.
    ASSERT_TRUE(input().simulatesMouseWithTouches());
    world.input().setSimulateMouseWithTouches(false);
    script.setMousePosition({7, 8});
    script.touchBegin(0, {40, 60});
    step();
    EXPECT_FALSE(input().mouseButton(0));
    EXPECT_EQ(input().mousePosition(), Vec3(7, 8, 0));
}

// The first step sets the starting point. Moving from (100, 100) to (130, 80) gives 30 * 0.1 = 3
// and -20 * 0.1 = -2, well outside the -1 to 1 range of the other axes. With no motion the next
// frame reads zero at once, so there is no smoothing either.
TEST_F(InputTest, MouseAxesAreTheMotionTimesATenthUnclamped) {
    script.setMousePosition({100, 100});
    step();
    script.setMousePosition({130, 80});
    step();
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input().axisRaw("Mouse Y"), -2.0f);
    step();
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
}

// --- axes ----------------------------------------------------------------------------------

struct RawCase {
    const char* name;
    // Pressed together before the one frame that is checked.
    std::vector<Key> keys;
    Vec2 stick;
    float horizontal;
    float vertical;
};

class InputRawAxes : public ::testing::TestWithParam<RawCase> {};

// Opposite keys cancel and two keys for the same direction still give 1. The stick and the keys
// are compared by size for each axis and not added: D with a stick at -0.3 gives 1, not 0.7, while
// W with a stick at 0.7 across gives (0.7, 1). A deflection of 0.04 reads as zero, but 0.1 passes
// through unscaled.
TEST_P(InputRawAxes, KeysGiveWholeStepsAndTheLargestSourceWins) {
    sky::World world;
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
    const int pad = script.connectGamepad("Pad");
    for (const Key k : GetParam().keys) {
        script.pressKey(k);
    }
    script.setLeftStick(pad, GetParam().stick);
    world.step(kFrame);
    EXPECT_FLOAT_EQ(world.input().axisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_FLOAT_EQ(world.input().axisRaw("Vertical"), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRawAxes,
    ::testing::Values(RawCase{"Nothing", {}, {0, 0}, 0, 0}, RawCase{"D", {Key::D}, {0, 0}, 1, 0},
                      RawCase{"A", {Key::A}, {0, 0}, -1, 0}, RawCase{"W", {Key::W}, {0, 0}, 0, 1},
                      RawCase{"S", {Key::S}, {0, 0}, 0, -1},
                      RawCase{"Arrows", {Key::Left, Key::Up}, {0, 0}, -1, 1},
                      RawCase{"AAndD", {Key::A, Key::D}, {0, 0}, 0, 0},
                      RawCase{"WAndS", {Key::W, Key::S}, {0, 0}, 0, 0},
                      RawCase{"DAndLeftArrow", {Key::D, Key::Left}, {0, 0}, 0, 0},
                      RawCase{"DAndRightArrow", {Key::D, Key::Right}, {0, 0}, 1, 0},
                      RawCase{"Stick", {}, {0.5f, -0.25f}, 0.5f, -0.25f},
                      RawCase{"StickAtTheMenuStep", {}, {0.1f, -0.1f}, 0.1f, -0.1f},
                      RawCase{"StickInsideTheDeadZone", {}, {0.04f, -0.04f}, 0, 0},
                      RawCase{"StickPastFullIsClamped", {}, {1.5f, 0}, 1, 0},
                      RawCase{"KeyOutweighsStick", {Key::D}, {-0.3f, 0}, 1, 0},
                      RawCase{"StickOutweighsNoKey", {Key::W}, {0.7f, 0}, 0.7f, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(InputTest, DpadStepsLikeTheArrows) {
    const int pad = script.connectGamepad("Pad");
    script.pressGamepadButton(pad, sky::gamepad::kDpadDown);
    script.pressGamepadButton(pad, sky::gamepad::kDpadRight);
    step();
    EXPECT_EQ(input().axisRaw("Vertical"), -1.0f);
    EXPECT_EQ(input().axisRaw("Horizontal"), 1.0f);
}

// Both rates are 3 per second, so a step of 0.1 s moves the value by 0.3. The fourth rising step
// would reach 1.2 and stops at 1; the fourth falling step would reach -0.2 and stops at 0. The raw
// axis jumps straight to its target throughout.
TEST_F(InputTest, SmoothedAxisRisesAtSensitivityAndFallsAtGravity) {
    script.pressKey(Key::D);
    const std::vector<float> rising = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (const float expected : rising) {
        step(0.1f);
        EXPECT_NEAR(input().axis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(input().axisRaw("Horizontal"), 1.0f);
    }
    script.releaseKey(Key::D);
    const std::vector<float> falling = {0.7f, 0.4f, 0.1f, 0.0f};
    for (const float expected : falling) {
        step(0.1f);
        EXPECT_NEAR(input().axis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(input().axisRaw("Horizontal"), 0.0f);
    }
}

// Without the snap, one step of 0.1 s from 1.0 would only come down to 0.7. Instead the value
// drops to 0 first and then moves 0.3 towards the new direction.
TEST_F(InputTest, ReversingSnapsToRestFirst) {
    script.pressKey(Key::Up);
    world.advance(1.0f);
    ASSERT_EQ(input().axis("Vertical"), 1.0f);
    script.releaseKey(Key::Up);
    script.pressKey(Key::Down);
    step(0.1f);
    EXPECT_NEAR(input().axis("Vertical"), -0.3f, 1e-5f);
}

TEST_F(InputTest, SmoothingRunsOnRealTimeWhilePaused) {
    world.setTimeScale(0.0f);
    script.pressKey(Key::A);
    step(0.1f);
    // Confirms that game time really stands still; otherwise the smoothed value below would prove
    // nothing about real time.
    ASSERT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_NEAR(input().axis("Horizontal"), -0.3f, 1e-5f);
}

// Only the reading is cut to zero, not the stored value. The second step brings 0.0009 up to
// 0.0018, which would be impossible if the first step had been thrown away.
TEST_F(InputTest, SmoothedValuesBelowTheDeadZoneReadZero) {
    script.pressKey(Key::W);
    step(0.0003f); // 0.0009, under 0.001
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    step(0.0003f);
    EXPECT_NEAR(input().axis("Vertical"), 0.0018f, 1e-6f);
}

// The smoothed query returns the full 0.8 after one frame and zero one frame after release, where
// a key would have moved by only 0.05.
TEST_F(InputTest, StickIsNotSmoothed) {
    const int pad = script.connectGamepad("Pad");
    script.setLeftStick(pad, {0.0f, 0.8f});
    step();
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 0.8f);
    script.setLeftStick(pad, {0.0f, 0.0f});
    step();
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownAxisIsAContentErrorNamingIt) {
    step();
    // The statement runs in a child process that must exit with code 3 and print the bad name, so
    // this test goes on to the second check.
    EXPECT_EXIT(input().axis("Horizontall"), ::testing::ExitedWithCode(3), "Horizontall");
    EXPECT_EXIT(input().axisRaw("Jump"), ::testing::ExitedWithCode(3), "Jump");
}

// --- gamepads ------------------------------------------------------------------------------

TEST_F(InputTest, GamepadsComeAndGo) {
    step();
    EXPECT_TRUE(input().connectedGamepads().empty());
    EXPECT_FALSE(input().gamepadButton(0, 0)) << "asking for an absent pad is fine";

    // These handles are for the script only. Queries count places among the connected pads, so the
    // second pad answers to 1 here and to 0 once the first is unplugged.
    const int first = script.connectGamepad("Pad One");
    const int second = script.connectGamepad("Pad Two");
    step();
    EXPECT_EQ(input().connectedGamepads(), (std::vector<std::string>{"Pad One", "Pad Two"}));

    script.pressGamepadButton(second, 1);
    step();
    EXPECT_TRUE(input().gamepadButtonDown(1));
    EXPECT_TRUE(input().gamepadButtonDown(1, 1));
    EXPECT_FALSE(input().gamepadButtonDown(1, 0)) << "the first pad did not press it";

    script.disconnectGamepad(first);
    step();
    EXPECT_EQ(input().connectedGamepads(), (std::vector<std::string>{"Pad Two"}));
    EXPECT_TRUE(input().gamepadButton(1, 0)) << "the second pad is now the first";
    // Moving to another place in the list must not look like a fresh press: the button is held,
    // but without a down edge.
    EXPECT_FALSE(input().gamepadButtonDown(1, 0));

    // The pad goes away with button 1 still pressed. The merged query reports an up edge for one
    // frame, so nothing is left stuck down.
    script.disconnectGamepad(second);
    step();
    EXPECT_TRUE(input().connectedGamepads().empty());
    EXPECT_TRUE(input().gamepadButtonUp(1)) << "unplugging lets go of what it held";
    step();
    EXPECT_FALSE(input().gamepadButton(1));

    const int third = script.connectGamepad("Pad Three");
    script.pressGamepadButton(third, 0);
    step();
    EXPECT_EQ(input().connectedGamepads(), (std::vector<std::string>{"Pad Three"}));
    EXPECT_TRUE(input().gamepadButtonDown(0, 0));
}

// The merged button is held while at least one pad holds it, so its edges come only with the first
// press and the last release. The second pad's press is still a down edge when that pad is asked
// directly.
TEST_F(InputTest, MergedButtonGoesDownOnceWhilePadsOverlap) {
    const int a = script.connectGamepad("A");
    const int b = script.connectGamepad("B");
    script.pressGamepadButton(a, 0);
    step();
    EXPECT_TRUE(input().gamepadButtonDown(0));
    script.pressGamepadButton(b, 0);
    step();
    EXPECT_FALSE(input().gamepadButtonDown(0));
    EXPECT_TRUE(input().gamepadButtonDown(0, 1));
    script.releaseGamepadButton(a, 0);
    step();
    EXPECT_FALSE(input().gamepadButtonUp(0));
    EXPECT_TRUE(input().gamepadButton(0));
    script.releaseGamepadButton(b, 0);
    step();
    EXPECT_TRUE(input().gamepadButtonUp(0));
}

// The merge works on each component by absolute value, so the result may mix pads: -0.6 comes from
// the second pad and -0.9 from the first, a position that neither stick is in.
TEST_F(InputTest, SticksMergeByTheLargestDeflection) {
    const int a = script.connectGamepad("A");
    const int b = script.connectGamepad("B");
    script.setLeftStick(a, {0.2f, -0.9f});
    script.setLeftStick(b, {-0.6f, 0.3f});
    script.setRightStick(b, {0.0f, 0.5f});
    step();
    EXPECT_EQ(input().gamepadLeftStick(), Vec2(-0.6f, -0.9f));
    EXPECT_EQ(input().gamepadLeftStick(0), Vec2(0.2f, -0.9f));
    EXPECT_EQ(input().gamepadRightStick(), Vec2(0.0f, 0.5f));
    EXPECT_EQ(input().gamepadRightStick(0), Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), -0.6f);
}

// --- device --------------------------------------------------------------------------------

TEST_F(InputTest, AccelerationAndScreen) {
    // Before anything is scripted the source already supplies a resting acceleration and a 1280 by
    // 720 screen.
    step();
    EXPECT_EQ(input().acceleration(), Vec3(0, 0, -1)) << "a phone lying face up";
    EXPECT_EQ(input().screenWidth(), 1280);
    EXPECT_EQ(input().screenHeight(), 720);
    script.setAcceleration({0.2f, -0.5f, -0.84f});
    script.setScreenSize(1080, 2400);
    step();
    EXPECT_EQ(input().acceleration(), Vec3(0.2f, -0.5f, -0.84f));
    EXPECT_EQ(input().screenWidth(), 1080);
    EXPECT_EQ(input().screenHeight(), 2400);
}

TEST_F(InputTest, TheMouseStandsInForTheTiltOnlyWhileTheBackendSaysSo) {
    step();
    EXPECT_FALSE(input().tiltFromMouse()) << "a sensor until told otherwise";
    script.setTiltFromMouse(true);
    step();
    EXPECT_TRUE(input().tiltFromMouse());
    step();
    EXPECT_TRUE(input().tiltFromMouse()) << "a state, not a one-frame event";
    script.setTiltFromMouse(false);
    step();
    EXPECT_FALSE(input().tiltFromMouse());
}

// The counter is compared across the whole loop, so an allocation in the scripted source, the
// world step or an axis lookup by name would fail the test just as one in the input code would.
TEST_F(InputTest, BusyInputFramesAllocateNothing) {
    const int pad = script.connectGamepad("Pad");
    // Lets the pad connect before the count is taken, so the cost of setting up is left out.
    step();
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 120; ++i) {
        const bool press = i % 2 == 0;
        if (press) {
            script.pressKey(Key::W);
            script.pressGamepadButton(pad, 0);
        } else {
            script.releaseKey(Key::W);
            script.releaseGamepadButton(pad, 0);
        }
        // Two fingers go down on every tenth frame and leave nine frames later, one ended and one
        // canceled, which makes twelve full rounds in 120 frames.
        if (i % 10 == 0) {
            script.touchBegin(0, {0, 0});
            script.touchBegin(1, {5, 5});
        } else if (i % 10 == 9) {
            script.touchEnd(0);
            script.touchCancel(1);
        }
        script.touchMove(0, {float(i), 0});
        script.setMousePosition({float(i), float(i)});
        script.setLeftStick(pad, {0.5f, float(i % 3) * 0.3f});
        step();
        input().axis("Horizontal");
        input().axisRaw("Vertical");
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace

// --- saved state: what a replay puts back before a round's first frame ----------------------

namespace {

// Keys and a finger held, a pad's stick pushed, the axes half-way, an event waiting.
void BusyInput(sky::World& world, ScriptedInputSource& script) {
    // Two frames are run so that the saved state holds something of each sort: a touch that has
    // moved, a partly risen axis and, since Up is pressed and released in one frame, a release
    // that is still waiting.
    const int pad = script.connectGamepad("Saved pad");
    script.pressKey(Key::Left);
    script.touchBegin(0, {100.0f, 80.0f});
    script.setLeftStick(pad, {0.5f, -0.25f});
    script.setAcceleration({0.1f, 0.2f, -0.9f});
    world.step(kFrame);
    script.touchMove(0, {130.5f, 90.25f});
    script.pressKey(Key::Up);
    script.releaseKey(Key::Up); // waits for the next frame
    world.step(kFrame);
}

// Turns the state into bytes, so two inputs can be compared as a whole without naming their parts.
std::vector<std::uint8_t> Saved(const Input& input) {
    std::vector<std::uint8_t> bytes;
    sky::ByteWriter out(bytes);
    input.saveState(out);
    return bytes;
}

} // namespace

TEST(InputState, LoadedStateGoesOnAsTheSavedOneDoes) {
    sky::World original;
    ScriptedInputSource& script = sky::scriptedInput(original.platform());
    BusyInput(original, script);
    const std::vector<std::uint8_t> bytes = Saved(original.input());

    sky::World copy;
    sky::ByteReader in(bytes);
    ASSERT_TRUE(copy.input().loadState(in));
    // Loading has to consume exactly what saving wrote; a leftover byte would mean that the two
    // disagree about the layout.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(Saved(copy.input()), bytes);
    // No further events are scripted in either world. The first step has to deliver the waiting
    // release of Up, and the following ones keep the smoothed axes moving, so a value lost in
    // loading would show up as a difference.
    for (int frame = 0; frame < 3; ++frame) {
        original.step(kFrame);
        copy.step(kFrame);
        EXPECT_EQ(Saved(copy.input()), Saved(original.input())) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(copy.input().axis("Horizontal"), original.input().axis("Horizontal"));
    EXPECT_EQ(copy.input().touchCount(), 1);
    // No pad was ever connected to the copy's own scripted source, so the names can only have come
    // from the loaded bytes.
    EXPECT_EQ(copy.input().connectedGamepads(), original.input().connectedGamepads());
}

// A load either succeeds as a whole or leaves the input as it was. The comparison with the earlier
// bytes comes after all the refused loads, so a partial write by any one of them would be noticed.
TEST(InputState, DamagedStateIsRefusedAndChangesNothing) {
    sky::World original;
    BusyInput(original, sky::scriptedInput(original.platform()));
    const std::vector<std::uint8_t> bytes = Saved(original.input());
    sky::World other;
    const std::vector<std::uint8_t> untouched = Saved(other.input());
    // Tries each shorter length, from empty to one byte missing, so the data breaks off inside
    // every field in turn.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        sky::ByteReader in{std::span(bytes).first(length)};
        EXPECT_FALSE(other.input().loadState(in)) << "cut at " << length;
    }
    std::vector<std::uint8_t> tooManyTouches = bytes;
    tooManyTouches[0] = 0xff; // a queue longer than any
    sky::ByteReader in(tooManyTouches);
    EXPECT_FALSE(other.input().loadState(in));
    EXPECT_EQ(Saved(other.input()), untouched);
}

// The list holds the events of the latest frame in the order they were scripted, the key first and
// the mouse second, and a frame without events empties it.
TEST(InputState, ReceivedEventsAreTheFramesOwn) {
    sky::World world;
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
    // An opening frame runs first, so the two events counted below belong to the second frame
    // alone.
    world.step(kFrame);
    script.pressKey(Key::A);
    script.setMousePosition({10.0f, 20.0f});
    world.step(kFrame);
    ASSERT_EQ(world.input().receivedEvents().size(), 2u);
    EXPECT_EQ(world.input().receivedEvents()[0].kind, sky::InputEvent::Kind::KeyPressed);
    world.step(kFrame);
    EXPECT_TRUE(world.input().receivedEvents().empty());
}
