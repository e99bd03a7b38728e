/*
 * Checks in which frame a waiting routine resumes, and what stops it. The table of cases drives
 * Stepper, which notes the frame number at its start and after each wait; the other tests drive
 * Owner, whose counters show how far its routines got. Time moves only through step and advance,
 * so the expected frame numbers are exact.
 */
#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A frame of 0.1 keeps the sums short: a wait of 0.3 begun at 0.1 ends at 0.4, which is frame 4.
constexpr float kFrame = 0.1f;

// Records the frame numbers at which its routine passed each step.
class Stepper : public sky::Component {
public:
    std::vector<std::uint64_t> marks;

    // The steps are functions that make a wait, not finished waits, so each wait is created when
    // the routine gets to it. The vector is taken by value because the coroutine lives on after
    // the call and needs its own copy.
    sky::Routine waits(std::vector<std::function<sky::detail::WaitAwaiter()>> steps) {
        mark();
        for (auto& step : steps) {
            co_await step();
            mark();
        }
    }

private:
    void mark() { marks.push_back(time().frameCount); }
};

struct RoutineCase {
    const char* name;
    std::vector<std::function<sky::detail::WaitAwaiter()>> steps;
    float timeScale;
    // Steps run after the routine has started in frame 1, so the last frame is this number plus
    // one.
    int frames;
    // The first entry is the frame of the start itself; a wait that never ends leaves just that
    // one.
    std::vector<std::uint64_t> expected; // frames at which each step passed
};

class RoutineWaits : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineWaits, ResumeOnTheContractsFrame) {
    sky::World world;
    auto& stepper = world.createObject("s").addComponent<Stepper>();
    world.step(kFrame); // frame 1
    world.setTimeScale(GetParam().timeScale);
    // The body runs up to its first wait inside this call, which is why the first mark is 1 and
    // not 2.
    stepper.startRoutine(stepper.waits(GetParam().steps));
    for (int i = 0; i < GetParam().frames; ++i) {
        world.step(kFrame);
    }
    EXPECT_EQ(stepper.marks, GetParam().expected);
}

// At half scale a frame adds 0.05, so a wait of 0.2 takes four frames, from 1 to 5. At scale zero
// a positive scaled wait can't end, while a wait of zero or less acts as a next-frame wait and a
// real wait of 0.25 needs three frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    ::testing::Values(
        // Started in frame 1 (time 0.1): the scale change applies from frame 2.
        RoutineCase{"NextFrame", {[] { return sky::nextFrame(); }}, 1.0f, 3, {1, 2}},
        RoutineCase{"WaitScaled", {[] { return sky::wait(0.3f); }}, 1.0f, 5, {1, 4}},
        RoutineCase{"WaitZeroIsNextFrame", {[] { return sky::wait(0.0f); }}, 1.0f, 3, {1, 2}},
        RoutineCase{"TinyWaitOncePerFrame",
                    {[] { return sky::wait(0.01f); }, [] { return sky::wait(0.01f); }},
                    1.0f,
                    3,
                    {1, 2, 3}},
        RoutineCase{"HalfScaleDoublesTheWait", {[] { return sky::wait(0.2f); }}, 0.5f, 6, {1, 5}},
        RoutineCase{
            "ScaleZeroPositiveWaitNeverEnds", {[] { return sky::wait(0.1f); }}, 0.0f, 5, {1}},
        RoutineCase{
            "ScaleZeroNextFrameStillRuns", {[] { return sky::nextFrame(); }}, 0.0f, 2, {1, 2}},
        RoutineCase{
            "ScaleZeroZeroWaitStillRuns", {[] { return sky::wait(-1.0f); }}, 0.0f, 2, {1, 2}},
        RoutineCase{
            "ScaleZeroRealWaitRuns", {[] { return sky::waitReal(0.25f); }}, 0.0f, 4, {1, 4}}),
    [](const auto& param) { return std::string(param.param.name); });

class Owner : public sky::Component {
public:
    int ticks = 0;
    int childDone = 0;
    // Has no end of its own, so it leaves the running count only when something stops it.
    sky::Routine tick() {
        while (true) {
            co_await sky::nextFrame();
            ++ticks;
        }
    }
    sky::Routine child() {
        co_await sky::wait(0.25f);
        ++childDone;
    }
    // The order vector is held by reference and must outlive the routine. The second entry is the
    // child's counter, so a 1 there proves that the child had finished before the parent went on.
    sky::Routine parentWaitingForChild(std::vector<int>& order) {
        order.push_back(1);
        co_await startRoutine(child());
        order.push_back(childDone);
    }
    // Deactivates the object from within the routine, while startRoutine is still running its
    // first part.
    sky::Routine stopsItself() {
        ++ticks;
        sceneObject().setActive(false);
        co_await sky::nextFrame();
        ++ticks; // never reached: deactivation stopped the routine
    }
};

TEST(Routines, DeactivationStopsForGoodDisablingDoesNot) {
    sky::World world;
    auto& obj = world.createObject("o");
    auto& owner = obj.addComponent<Owner>();
    owner.startRoutine(owner.tick());
    world.step(kFrame);
    owner.setEnabled(false);
    world.step(kFrame);
    EXPECT_EQ(owner.ticks, 2) << "a disabled component's routines keep running";
    // No step runs between these two calls, so the stop has to happen at the deactivation itself.
    obj.setActive(false);
    obj.setActive(true);
    world.step(kFrame);
    EXPECT_EQ(owner.ticks, 2) << "deactivation stopped the routine; reactivation does not resume";
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, StartingOnInactiveObjectFailsWithoutRunningTheBody) {
    sky::World world;
    auto& obj = world.createObject("o");
    auto& owner = obj.addComponent<Owner>();
    obj.setActive(false);
    // The message is captured so that it can be checked below, then cleared so that a later search
    // does not find it.
    sky::setLogCapture(true);
    const sky::RoutineHandle h = owner.startRoutine(owner.stopsItself());
    sky::setLogCapture(false);
    EXPECT_FALSE(h);
    EXPECT_EQ(owner.ticks, 0);
    EXPECT_NE(sky::capturedLog().find("routine couldn't be started because the object is inactive"),
              std::string::npos);
    sky::clearCapturedLog();
}

TEST(Routines, RoutineDeactivatingItsOwnObjectEndsCleanly) {
    sky::World world;
    auto& obj = world.createObject("o");
    auto& owner = obj.addComponent<Owner>();
    owner.startRoutine(owner.stopsItself());
    // Gives the stopped routine a chance to come back; ticks staying at 1 shows that it does not.
    obj.setActive(true);
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(owner.ticks, 1);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    sky::World world;
    auto& owner = world.createObject("o").addComponent<Owner>();
    std::vector<int> order;
    owner.startRoutine(owner.parentWaitingForChild(order));
    // Two frames make 0.2, short of the child's 0.25; the next two bring 0.4 and pass it.
    world.advance(0.2f, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1}));
    world.advance(0.2f, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

TEST(Routines, StopByNameStopsAllOfThatNameAndStopAllOnlyOwn) {
    sky::World world;
    auto& a = world.createObject("a").addComponent<Owner>();
    auto& b = world.createObject("b").addComponent<Owner>();
    a.startRoutine("tick", a.tick());
    a.startRoutine("tick", a.tick());
    b.startRoutine("tick", b.tick());
    world.step(kFrame);
    // Both routines named tick on this component stop, having counted once each, so a stays at 2
    // while b's routine of the same name counts on.
    a.stopRoutine("tick");
    world.step(kFrame);
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 2);
    const sky::RoutineHandle h = a.startRoutine(a.tick());
    b.stopAllRoutines();
    world.step(kFrame);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(b.ticks, 2);
    a.stopRoutine(h);
    a.stopRoutine(h); // stopping a finished routine is a no-op
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

} // namespace
