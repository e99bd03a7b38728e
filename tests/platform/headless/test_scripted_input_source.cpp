/*
 * Tests the input source that is filled by hand. Calls such as pressKey append events to a bounded
 * queue, and a world's frame takes them all and turns them into input state. Tests that build a
 * source without a world can read the queue event by event, since no frame empties it.
 */
#include "platform/headless/scripted_input_source.h"

#include "core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = sky::InputEvent::Kind;
using sky::ScriptedInputSource;
using sky::Vec2;

TEST(ScriptedInputSource, HeadlessWorldsScriptTheirInputThroughIt) {
    sky::PlatformOptions options;
    // The size set here has to come out again from the world's input.
    options.width = 800;
    options.height = 480;
    sky::World world(sky::makeHeadlessPlatform(options));
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
    script.pressKey(sky::Key::Escape);
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(world.input().keyDown(sky::Key::Escape));
    EXPECT_EQ(world.input().screenWidth(), 800);
    EXPECT_EQ(world.input().screenHeight(), 480);
    EXPECT_TRUE(script.events().empty()) << "the frame took everything";
}

TEST(ScriptedInputSource, KeepsWhatIsScriptedInOrderUntilAFrameTakesIt) {
    ScriptedInputSource script(100, 50);
    // Drops whatever a new source may hold already, so that the size below counts only the
    // scripted events.
    script.clearEvents();
    script.touchBegin(2, {10, 20});
    script.pressGamepadButton(7, 1);
    script.touchCancel(2);
    ASSERT_EQ(script.events().size(), 3u);
    // For touches, code is the finger; for gamepad buttons it is the button, and device is the
    // pad. A touch position travels as a Vec3 with z at 0.
    EXPECT_EQ(script.events()[0].kind, Kind::TouchBegan);
    EXPECT_EQ(script.events()[0].code, 2);
    EXPECT_EQ(script.events()[0].value, sky::Vec3(10, 20, 0));
    EXPECT_EQ(script.events()[1].kind, Kind::GamepadButtonPressed);
    EXPECT_EQ(script.events()[1].device, 7);
    EXPECT_EQ(script.events()[1].code, 1);
    EXPECT_EQ(script.events()[2].kind, Kind::TouchCanceled);
}

TEST(ScriptedInputSource, RepeatedStateReportsKeepOnlyTheLatest) {
    ScriptedInputSource script;
    script.clearEvents();
    const int pad = script.connectGamepad("Pad");
    for (int i = 0; i < 5000; ++i) {
        script.setMousePosition({float(i), 0});
    }
    script.setLeftStick(pad, {0.1f, 0});
    script.setLeftStick(pad, {0.9f, 0});
    script.touchMove(0, {1, 1});
    script.touchMove(1, {2, 2});
    script.touchMove(1, {3, 3});
    // Five events remain: the connection, one mouse position, one stick value and one motion for
    // each of the two fingers. The second motion of finger 1 replaces its first, 2 giving way to
    // 3, but leaves that of finger 0 alone.
    ASSERT_EQ(script.events().size(), 5u);
    EXPECT_EQ(script.events()[1].value.x, 4999.0f);
    EXPECT_EQ(script.events()[2].value.x, 0.9f);
    EXPECT_EQ(script.events()[3].code, 0) << "another finger's motion is kept";
    EXPECT_EQ(script.events()[4].value, sky::Vec3(3, 3, 0));
}

TEST(ScriptedInputSource, AQueueNobodyReadsStopsGrowingWithAWarning) {
    ScriptedInputSource script;
    sky::setLogCapture(true);
    // Presses and releases aren't merged as motions are. Two events a turn make four times the
    // capacity, of which the queue may hold only a quarter.
    for (std::size_t i = 0; i < 2 * sky::InputSource::kCapacity; ++i) {
        script.pressKey(sky::Key::A);
        script.releaseKey(sky::Key::A);
    }
    sky::setLogCapture(false);
    // The captured text stays readable after capture is switched off, until it is cleared.
    EXPECT_EQ(script.events().size(), sky::InputSource::kCapacity);
    EXPECT_NE(sky::capturedLog().find("not being read"), std::string_view::npos);
    sky::clearCapturedLog();
}

TEST(ScriptedInputSource, GamepadsGetDistinctIdsAndKeepTheirNames) {
    ScriptedInputSource script;
    script.clearEvents();
    const int a = script.connectGamepad("Left hand");
    const int b = script.connectGamepad(std::string(200, 'x'));
    EXPECT_NE(a, b);
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[0].nameView(), "Left hand");
    // A name that is too long is cut to one character less than the capacity, and the gamepad
    // still connects.
    EXPECT_EQ(script.events()[1].nameView().size(), sky::InputEvent::kNameCapacity - 1);
}

TEST(ScriptedInputSource, AHeldFingerReadsStationary) {
    sky::World world;
    ScriptedInputSource& script = sky::scriptedInput(world.platform());
    // The touch is scripted only once. Later frames get no event for the finger, so its phase must
    // turn from Began to Stationary while the position is carried over.
    script.touchBegin(0, {300, 200});
    for (int frame = 0; frame < 3; ++frame) {
        world.step(1.0f / 60.0f);
        ASSERT_EQ(world.input().touchCount(), 1);
        EXPECT_EQ(world.input().touch(0).phase,
                  frame == 0 ? sky::TouchPhase::Began : sky::TouchPhase::Stationary);
        EXPECT_EQ(world.input().touch(0).position, Vec2(300, 200));
    }
}

} // namespace
