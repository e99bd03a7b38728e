/*
 * Drives a world by hand-fed frame lengths and checks which frames named timers fire on and what
 * the clock reads in each. Components record what they see in vectors, and the tests compare those
 * with frame numbers and times worked out beforehand. A frame works with the time at which it
 * began, so its own delta shows up in the time only from the next frame on.
 */
#include "core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 0.125f; // exact in binary, so due times compare exactly

class Ticker : public sky::Component {
public:
    std::vector<std::uint64_t> calls; // frame numbers
    void awake() override {
        // The callback holds a raw this, so it must not run once the component is gone; the
        // destruction test below covers that.
        registerMethod("WaveCount", [this] { calls.push_back(time().frameCount); });
    }
};

struct TimerCase {
    const char* name;
    float delay;
    float rate;
    float timeScale;
    int frames;
    std::vector<std::uint64_t> expected;
};

class RepeatingTimers : public ::testing::TestWithParam<TimerCase> {};

// Frame n sees the time (n - 1) * 0.125 * timeScale, and a call lands on the first frame whose
// time has reached its due time. The scale is set before the first step, so it already holds in
// frame 1.
TEST_P(RepeatingTimers, FireOnScaledTimeWithoutDrift) {
    sky::World world;
    auto& ticker = world.createObject("t").addComponent<Ticker>();
    world.setTimeScale(GetParam().timeScale);
    ticker.invokeRepeating("WaveCount", GetParam().delay, GetParam().rate);
    for (int i = 0; i < GetParam().frames; ++i) {
        world.step(kFrame);
    }
    EXPECT_EQ(ticker.calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatingTimers,
    ::testing::Values(TimerCase{"DelayThenEveryRate", 0.25f, 0.375f, 1.0f, 9, {3, 6, 9}},
                      TimerCase{"RateZeroIsOneCall", 0.25f, 0.0f, 1.0f, 9, {3}},
                      TimerCase{"HalfSpeedHalfAsOften", 0.25f, 0.25f, 0.5f, 9, {5, 9}},
                      TimerCase{"DoubleSpeedTwiceAsOften", 0.25f, 0.25f, 2.0f, 5, {2, 3, 4, 5}},
                      TimerCase{"AtMostOncePerFrame", 0.0f, 0.05f, 1.0f, 3, {1, 2, 3}},
                      TimerCase{"ScaleZeroNothingFiresEvenDelayZero", 0.0f, 0.1f, 0.0f, 5, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Frames start at 0, 0.125, 0.25 and 0.375. The call due at 0.1 comes in frame 2 and the one due
// at 0.2 in frame 3, after the object was switched off. Frame 4 would bring a third if the cancel
// had not worked.
TEST(Timers, DeactivationKeepsThemCancelStopsThem) {
    sky::World world;
    auto& obj = world.createObject("t");
    auto& ticker = obj.addComponent<Ticker>();
    ticker.invokeRepeating("WaveCount", 0.1f, 0.1f);
    world.step(kFrame);
    world.step(kFrame);
    obj.setActive(false);
    world.step(kFrame);
    EXPECT_EQ(ticker.calls.size(), 2u) << "timers fire on an inactive object";
    EXPECT_TRUE(ticker.isInvoking("WaveCount"));
    ticker.cancelInvoke("WaveCount");
    world.step(kFrame);
    EXPECT_EQ(ticker.calls.size(), 2u);
    EXPECT_FALSE(ticker.isInvoking("WaveCount"));
}

TEST(Timers, SingleInvokeAndCancelAll) {
    sky::World world;
    auto& ticker = world.createObject("t").addComponent<Ticker>();
    ticker.invoke("WaveCount", -1.0f); // negative delay counts as 0: fires on a later frame
    ticker.invoke("WaveCount", 0.3f);
    world.step(kFrame);
    EXPECT_EQ(ticker.calls, (std::vector<std::uint64_t>{1}));
    // With no name given it drops the call still waiting for 0.3, which the following second of
    // frames would otherwise reach.
    ticker.cancelInvoke();
    world.advance(1.0f, kFrame);
    EXPECT_EQ(ticker.calls.size(), 1u);
}

TEST(Timers, BadRateAndMissingMethodAreReportedNotFired) {
    sky::World world;
    auto& ticker = world.createObject("t").addComponent<Ticker>();
    sky::setLogCapture(true);
    // A rate of exactly zero means a single call, but a positive one this tiny is refused outright
    // and leaves no timer behind.
    ticker.invokeRepeating("WaveCount", 0.0f, 0.000001f);
    EXPECT_FALSE(ticker.isInvoking("WaveCount"));
    ticker.invoke("BotTurn", 0.0f);
    world.step(kFrame);
    world.step(kFrame);
    sky::setLogCapture(false);
    // Captured text stays readable after capture is switched off, until it is cleared.
    EXPECT_NE(sky::capturedLog().find("too small"), std::string::npos);
    EXPECT_NE(sky::capturedLog().find("\"BotTurn\" is not registered"), std::string::npos);
    EXPECT_FALSE(ticker.isInvoking("BotTurn"));
    sky::clearCapturedLog();
}

TEST(Timers, DestroyingTheComponentCancelsItsTimers) {
    sky::World world;
    auto& obj = world.createObject("t");
    auto& ticker = obj.addComponent<Ticker>();
    ticker.invokeRepeating("WaveCount", 0.1f, 0.1f);
    world.destroy(obj);
    world.advance(1.0f, kFrame); // must not call into the destroyed component
    EXPECT_EQ(world.objectCount(), 0u);
}

// The clamp applies to the scaled clock only: the two-second step adds kMaximumDeltaTime to time
// but the full 2.0 to unscaledTime. At the last check the third frame's own 0.1 is not yet
// counted, hence 2.1 and not 2.2.
TEST(Time, DeltaIsClampedAndScaledUnscaledRunsOn) {
    sky::World world;
    world.step(2.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, sky::Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 2.0f);
    world.setTimeScale(-1.0f); // ignored
    world.setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << "a change takes effect next frame";
    world.step(0.1f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    world.setTimeScale(0.0f);
    world.step(0.1f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.time().time, sky::Time::kMaximumDeltaTime + 0.05f);
    EXPECT_FLOAT_EQ(world.time().unscaledTime, 2.1f);
}

// Records the clock as each hook saw it.
class ClockReader : public sky::Component {
public:
    struct Reading {
        const char* hook;
        std::uint64_t frame;
        float time;
        float unscaledTime;
        float deltaTime;
    };
    std::vector<Reading> readings;
    void awake() override { read("awake"); }
    void start() override { read("start"); }
    void update() override { read("update"); }

private:
    void read(const char* hook) {
        const sky::Time& t = time();
        readings.push_back({hook, t.frameCount, t.time, t.unscaledTime, t.deltaTime});
    }
};

TEST(Time, AFrameReadsTheClockAsItStoodWhenTheFrameBegan) {
    sky::World world;
    auto& reader = world.createObject("clock").addComponent<ClockReader>();
    world.setTimeScale(0.5f);
    world.step(0.25f);
    world.step(0.5f);
    world.step(0.125f);
    struct Expected {
        const char* hook;
        std::uint64_t frame;
        float time;
        float unscaledTime;
        float deltaTime;
    };
    const Expected expected[] = {
        {"awake", 0, 0.0f, 0.0f, 0.0f},
        {"start", 1, 0.0f, 0.0f, 0.125f},
        {"update", 1, 0.0f, 0.0f, 0.125f},
        // The second frame is a hitch: its delta is clamped before scaling.
        {"update", 2, 0.125f, 0.25f, sky::Time::kMaximumDeltaTime * 0.5f},
        {"update", 3, 0.125f + sky::Time::kMaximumDeltaTime * 0.5f, 0.75f, 0.0625f},
    };
    // Stops the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(reader.readings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ClockReader::Reading& got = reader.readings[i];
        SCOPED_TRACE(i);
        EXPECT_STREQ(got.hook, expected[i].hook);
        EXPECT_EQ(got.frame, expected[i].frame);
        EXPECT_FLOAT_EQ(got.time, expected[i].time);
        EXPECT_FLOAT_EQ(got.unscaledTime, expected[i].unscaledTime);
        EXPECT_FLOAT_EQ(got.deltaTime, expected[i].deltaTime);
    }
    // Between frames the elapsed time already includes the last delta, 0.125 * 0.5 = 0.0625, which
    // no hook has seen in its time.
    EXPECT_FLOAT_EQ(float(world.elapsedTime()),
                    0.125f + sky::Time::kMaximumDeltaTime * 0.5f + 0.0625f);
}

} // namespace
