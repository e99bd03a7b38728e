/*
 * Pins down when coroutine routines resume within a frame and what stops them. Small components
 * supply the routines and write counters, frame numbers or log entries; a test starts them through
 * startRoutine, steps the world by fixed frames and compares the record. Tables cover the kinds of
 * wait, the order of phases in a frame and the places a destroy can come from. Single tests cover
 * deactivation, stopping by name or handle, delayed destruction and heap use. Components hold
 * their logs by reference, so a log has to outlive the world that writes to it.
 */
#include "core/heap_allocations.h"
#include "core/log.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/recorder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 0.1f;

using Log = std::vector<std::string>;

// Records the frame numbers at which its routine passed each step.
class Stepper : public sky::Component {
public:
    std::vector<std::uint64_t> marks;

    // The steps are taken by value so that they live in the coroutine frame across suspensions.
    // The first mark comes before any wait and so records the frame in which startRoutine was
    // called, since the body runs up to its first co_await there.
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
    // Factories rather than awaiters, so that a wait is made when the routine reaches it and
    // counts from that frame.
    std::vector<std::function<sky::detail::WaitAwaiter()>> steps;
    float timeScale;
    int frames;
    std::vector<std::uint64_t> expected; // frames at which each step passed
};

class RoutineWaits : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineWaits, ResumeOnTheContractsFrame) {
    sky::World world;
    auto& stepper = world.createObject("s").addComponent<Stepper>();
    world.step(kFrame); // frame 1
    world.setTimeScale(GetParam().timeScale);
    stepper.startRoutine(stepper.waits(GetParam().steps));
    for (int i = 0; i < GetParam().frames; ++i) {
        world.step(kFrame);
    }
    EXPECT_EQ(stepper.marks, GetParam().expected);
}

// WaitScaled sees scaled time 0.1, 0.2 and 0.3 at frames 2, 3 and 4, so 0.3 seconds end at frame
// 4. At half scale the times from frame 2 are 0.1, 0.15, 0.2, 0.25 and 0.3, which moves the end to
// frame 6. The real wait of 0.25 is still short at frame 3 with 0.2 and passes at frame 4. Two
// waits of 0.01 would fit into one frame, yet one passes per frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    ::testing::Values(
        // Started after frame 1, at its time 0; frame 1's delta (0.1 at scale 1) counts from
        // frame 2 on, the scale change from frame 2's delta.
        RoutineCase{"NextFrame", {[] { return sky::nextFrame(); }}, 1.0f, 3, {1, 2}},
        RoutineCase{"WaitScaled", {[] { return sky::wait(0.3f); }}, 1.0f, 5, {1, 4}},
        RoutineCase{"WaitZeroIsNextFrame", {[] { return sky::wait(0.0f); }}, 1.0f, 3, {1, 2}},
        RoutineCase{"TinyWaitOncePerFrame",
                    {[] { return sky::wait(0.01f); }, [] { return sky::wait(0.01f); }},
                    1.0f,
                    3,
                    {1, 2, 3}},
        RoutineCase{"HalfScaleDoublesTheWait", {[] { return sky::wait(0.3f); }}, 0.5f, 6, {1, 6}},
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
    sky::Routine parentWaitingForChild(std::vector<int>& order) {
        order.push_back(1);
        // The child is started as a routine of its own and the parent sleeps on its handle.
        // Pushing childDone afterwards shows the order: 1 if the child had finished first, 0 if
        // the parent woke too early.
        co_await startRoutine(child());
        order.push_back(childDone);
    }
    sky::Routine stopsItself() {
        ++ticks;
        // This stops the routine while its own body is still executing. A coroutine can only be
        // destroyed while suspended, so the code runs on to the next co_await and ends there.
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
    // Switching off and on with no step between them shows that the stop belongs to the setActive
    // call itself, not to a check in the next frame.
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
    sky::setLogCapture(true);
    // Calling stopsItself only creates the coroutine; its body waits for startRoutine to run it.
    // That is why ticks can still be 0 below although the call was made.
    const sky::RoutineHandle h = owner.startRoutine(owner.stopsItself());
    sky::setLogCapture(false);
    EXPECT_FALSE(h);
    EXPECT_EQ(owner.ticks, 0);
    EXPECT_NE(sky::capturedLog().find("routine couldn't be started because the object is inactive"),
              std::string::npos);
    // The captured text outlives the capture, so it is cleared to keep it from matching in a later
    // test.
    sky::clearCapturedLog();
}

TEST(Routines, RoutineDeactivatingItsOwnObjectEndsCleanly) {
    sky::World world;
    auto& obj = world.createObject("o");
    auto& owner = obj.addComponent<Owner>();
    owner.startRoutine(owner.stopsItself());
    // With the object active again, a routine that was merely paused could resume and raise ticks
    // to 2; the expected 1 comes from the part that ran inside startRoutine.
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
    // Two frames of 0.1 leave the child's wait of 0.25 unfinished, so only the parent's first
    // entry is there. Three more frames cover both the child's end and the parent's resumption.
    world.advance(0.2f, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1}));
    world.advance(0.3f, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

TEST(Routines, StopByNameStopsAllOfThatNameAndStopAllOnlyOwn) {
    sky::World world;
    auto& a = world.createObject("a").addComponent<Owner>();
    auto& b = world.createObject("b").addComponent<Owner>();
    a.startRoutine("tick", a.tick());
    a.startRoutine("tick", a.tick());
    b.startRoutine("tick", b.tick());
    // After this frame a has 2 ticks from its two routines and b has 1. Stopping "tick" on a
    // leaves b's routine of the same name alone, so the next frame brings both to 2.
    world.step(kFrame);
    a.stopRoutine("tick");
    world.step(kFrame);
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 2);
    const sky::RoutineHandle h = a.startRoutine(a.tick());
    // Called on b while a has a fresh routine: a still reaches 3 in the next frame and b stays at
    // 2.
    b.stopAllRoutines();
    world.step(kFrame);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(b.ticks, 2);
    a.stopRoutine(h);
    a.stopRoutine(h); // stopping a finished routine is a no-op
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// Routines that ended by themselves, were stopped by handle or by name, or stopped
// themselves leave their owner's other routines for deactivation and stopAll to find.
TEST(Routines, DeactivationStillStopsWhatRunsAfterOthersEndedOrWereStopped) {
    sky::World world;
    auto& obj = world.createObject("o");
    auto& owner = obj.addComponent<Owner>();
    std::vector<int> order;
    owner.startRoutine(owner.parentWaitingForChild(order)); // both end within the half second
    const sky::RoutineHandle byHandle = owner.startRoutine(owner.tick());
    owner.startRoutine("named", owner.tick());
    owner.startRoutine(owner.tick());
    world.advance(0.5f, kFrame);
    owner.stopRoutine(byHandle);
    owner.stopRoutine("named");
    // The handle is already spent. Using it again must not hit the unnamed routine that is left,
    // which the single extra tick below confirms.
    owner.stopRoutine(byHandle);
    const int ticks = owner.ticks;
    world.step(kFrame);
    EXPECT_EQ(owner.ticks, ticks + 1) << "the one routine left ticks";

    obj.setActive(false);
    obj.setActive(true);
    world.step(kFrame);
    EXPECT_EQ(owner.ticks, ticks + 1) << "deactivation stopped it";
    EXPECT_EQ(world.routines().runningCount(), 0u);

    owner.startRoutine(owner.tick());
    world.step(kFrame);
    owner.stopAllRoutines();
    world.step(kFrame);
    // One tick came from the routine left over earlier and one from the routine started after
    // reactivation; the frame after stopAllRoutines adds none.
    EXPECT_EQ(owner.ticks, ticks + 2) << "stopAll stopped the one started after";
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// Takes part in every phase of the frame. Its Update moves the object off the pose its clip
// holds, so a phase sees the pose only if the clip was sampled after that frame's Updates.
class FramePhases : public sky::Component {
public:
    explicit FramePhases(Log& log) : m_log(log) {}

    // Phases are sorted into these two sets by what they saw. A phase that saw the pose in one
    // frame and missed it in another lands in both, so comparing the whole sets also catches a
    // wavering order.
    std::set<std::string> sawPose;
    std::set<std::string> missedPose;

    void awake() override {
        registerMethod("Tick", [this] { note("timer"); });
    }
    void update() override {
        m_log.push_back("A.update");
        transform().setLocalPosition(sky::Vec3(0.0f));
    }
    void lateUpdate() override {
        m_log.push_back("A.lateUpdate");
        notePose("lateUpdate");
    }

    sky::Routine everyFrame() {
        while (true) {
            co_await sky::nextFrame();
            note("routine");
        }
    }
    sky::Routine everyWait() {
        while (true) {
            co_await sky::wait(kFrame);
            note("routine");
        }
    }
    sky::Routine everyRealWait() {
        while (true) {
            co_await sky::waitReal(kFrame);
            note("routine");
        }
    }
    // A new child is started on each round, so the parent is woken by a finished routine rather
    // than by a wait of its own.
    sky::Routine everyAwaitedChild() {
        while (true) {
            co_await startRoutine(child());
            note("routine");
        }
    }

private:
    sky::Routine child() { co_await sky::nextFrame(); }
    void note(const std::string& phase) {
        m_log.push_back(phase);
        notePose(phase);
    }
    // Exact float comparison is enough, because x is either the 0 written by update or the 1 of
    // the clip's single key.
    void notePose(const std::string& phase) {
        (transform().localPosition().x == kPosedX ? sawPose : missedPose).insert(phase);
    }

    static constexpr float kPosedX = 1.0f;
    Log& m_log;
};

// Every Update, then the resumed routines and due timers (in any order among themselves),
// then every LateUpdate.
int phaseOf(const std::string& entry) {
    if (entry.ends_with(".update")) {
        return 0;
    }
    // Entries without either suffix, here "routine" and "timer", share the middle phase and may
    // come in any order between themselves.
    return entry.ends_with(".lateUpdate") ? 2 : 1;
}

struct FrameOrderCase {
    const char* name;
    sky::Routine (FramePhases::*routine)();
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const FrameOrderCase& c) {
    return os << c.name;
}

class FrameOrder : public ::testing::TestWithParam<FrameOrderCase> {
protected:
    FrameOrder() : hold("hold", 1.0f, sky::WrapMode::Loop) {
        // One key is enough: the clip keeps x at 1 for its whole loop, so the moment of sampling
        // within the clip does not matter.
        hold.addPositionKey("", 0.0f, {1.0f, 0.0f, 0.0f});
    }

    Log log; // declared before the world: its teardown still reports to it
    sky::AnimationClip hold;
    sky::World world;
};

TEST_P(FrameOrder, RoutinesAndTimersResumeBetweenUpdatesAndClipSampling) {
    auto& bot = world.createObject("bot");
    auto& phases = bot.addComponent<FramePhases>(log);
    auto& player = bot.addComponent<sky::ClipPlayer>();
    player.addClip(hold);
    player.play("hold");
    world.createObject("other").addComponent<skytest::Recorder>(log, "B");
    world.step(kFrame);
    phases.startRoutine((phases.*GetParam().routine)());
    // The interval is half a frame, yet the exact list below allows one "timer" per frame: a
    // repeating timer does not fire twice to catch up.
    phases.invokeRepeating("Tick", 0.0f, kFrame / 2.0f);
    std::size_t resumed = 0;
    for (int frame = 0; frame < 4; ++frame) {
        log.clear();
        world.step(kFrame);
        const auto byPhase = [](const std::string& a, const std::string& b) {
            return phaseOf(a) < phaseOf(b);
        };
        EXPECT_TRUE(std::is_sorted(log.begin(), log.end(), byPhase)) << testing::PrintToString(log);
        resumed += std::size_t(std::count(log.begin(), log.end(), "routine"));
        Log rest;
        // Routine entries are taken out because how often they appear in a frame depends on the
        // kind of wait. What remains has to match exactly, while the sort check above has already
        // placed the routines.
        std::remove_copy(log.begin(), log.end(), std::back_inserter(rest), "routine");
        EXPECT_EQ(rest, (Log{"A.update", "B.update", "timer", "A.lateUpdate", "B.lateUpdate"}));
    }
    EXPECT_GE(resumed, 2u);
    // Clip sampling falls after routines and timers and before LateUpdate: the first two still see
    // the position written by update, the last sees the pose.
    EXPECT_EQ(phases.sawPose, (std::set<std::string>{"lateUpdate"}));
    EXPECT_EQ(phases.missedPose, (std::set<std::string>{"routine", "timer"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameOrder,
    ::testing::Values(FrameOrderCase{"NextFrame", &FramePhases::everyFrame},
                      FrameOrderCase{"ExpiredWait", &FramePhases::everyWait},
                      FrameOrderCase{"ExpiredRealWait", &FramePhases::everyRealWait},
                      FrameOrderCase{"FinishedAwaitedRoutine", &FramePhases::everyAwaitedChild}),
    [](const auto& param) { return std::string(param.param.name); });

// Logs a tick at each resume of its routines; `whenTicking` runs once, from inside the loop.
class Looper : public sky::Component {
public:
    explicit Looper(Log& log) : m_log(log) {}
    std::function<void()> whenTicking;

    sky::Routine loop() {
        while (true) {
            co_await sky::nextFrame();
            m_log.push_back("tick");
            // Moving the action into a local empties the member, so it fires once. It also means
            // the running function is not held by the component, which the action may destroy.
            if (auto act = std::exchange(whenTicking, nullptr)) {
                act();
            }
        }
    }
    sky::Routine waiting() {
        co_await sky::wait(0.25f);
        m_log.push_back("tick");
    }
    // The loop never returns by itself, so the push below would happen only if stopping the child
    // woke the routine awaiting it.
    sky::Routine awaitingLoop() {
        co_await startRoutine(loop());
        m_log.push_back("tick");
    }

private:
    Log& m_log;
};

// Destroys from the phase a case picks: its Update, its own routine or a timer.
class Killer : public sky::Component {
public:
    std::function<void()> fromUpdate;
    std::function<void()> fromRoutine;
    std::function<void()> strike; // the timer's action

    void awake() override {
        // The lambda reads strike when the timer fires, so a case can set it long after awake. It
        // has to be set by then, since calling an empty std::function throws.
        registerMethod("Strike", [this] { strike(); });
    }
    void update() override {
        if (auto act = std::exchange(fromUpdate, nullptr)) {
            act();
        }
    }
    // Runs on after its action is spent, and so accounts for the one routine still counted at the
    // end of the destroy tests.
    sky::Routine watch() {
        while (true) {
            co_await sky::nextFrame();
            if (auto act = std::exchange(fromRoutine, nullptr)) {
                act();
            }
        }
    }
};

// A group holding a bot whose routines tick every frame, and a killer created first, so its
// Update and routine come before the bot's in the frame.
struct DestroyScene {
    // The initialisers follow the declaration order below: world comes before the objects made in
    // it, and killer before bot, which gives the killer its earlier turn in the frame.
    explicit DestroyScene(Log& sharedLog)
        : log(sharedLog), killer(world.createObject("killer").addComponent<Killer>()),
          group(world.createObject("group")), bot(world.createObject("bot", &group)),
          looper(bot.addComponent<Looper>(log)) {
        killer.startRoutine(killer.watch());
    }

    // The marker goes into the log at the very moment of the call.
    void destroy(sky::SceneObject& object) {
        // Written before the destroy call, so a tick logged during the call itself would also come
        // after the marker and fail the test.
        log.push_back("destroy");
        world.destroy(object);
    }

    Log& log;
    sky::World world;
    Killer& killer;
    sky::SceneObject& group;
    sky::SceneObject& bot;
    Looper& looper;
};

struct DestroyCase {
    const char* name;
    std::function<void(DestroyScene&)> arrange; // starts the bot's routines, arms the destroy
};

std::ostream& operator<<(std::ostream& os, const DestroyCase& c) {
    return os << c.name;
}

class DestroyStopsRoutines : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyStopsRoutines, NoneResumesAfterTheCall) {
    Log log;
    DestroyScene scene(log);
    scene.world.step(kFrame);
    GetParam().arrange(scene);
    // Six frames make 0.6 seconds, long enough for the pending wait of 0.25 to log its tick if the
    // destroy had not stopped it.
    for (int frame = 0; frame < 6; ++frame) {
        scene.world.step(kFrame);
    }
    // Asserted first because it proves that the armed destroy really ran and that the log is not
    // empty before back() reads it.
    ASSERT_EQ(std::count(log.begin(), log.end(), "destroy"), 1) << testing::PrintToString(log);
    EXPECT_EQ(log.back(), "destroy") << testing::PrintToString(log);
    EXPECT_EQ(scene.world.routines().runningCount(), 1u) << "only the killer's watch is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyStopsRoutines,
    ::testing::Values(DestroyCase{"BetweenFrames",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      s.world.step(kFrame);
                                      s.destroy(s.bot);
                                  }},
                      DestroyCase{"FromAnUpdateEarlierInTheFrame",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      s.world.step(kFrame);
                                      // Updates come before routines, so the loop is already due
                                      // when the bot goes and would tick later in this same frame
                                      // if it were not stopped.
                                      s.killer.fromUpdate = [&s] { s.destroy(s.bot); };
                                  }},
                      DestroyCase{"FromAnotherRoutineResumedFirst",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      s.world.step(kFrame);
                                      s.killer.fromRoutine = [&s] { s.destroy(s.bot); };
                                  }},
                      DestroyCase{"FromATimerInTheSameFrame",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      s.killer.strike = [&s] { s.destroy(s.bot); };
                                      // Timers and routines have no fixed order between them, so
                                      // the loop may tick before the strike in that frame, but not
                                      // after it.
                                      s.killer.invoke("Strike", kFrame);
                                  }},
                      DestroyCase{"FromItsOwnRoutine",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      // Here the routine destroys its own object from inside its
                                      // body, then loops round to its next co_await, where it has
                                      // to end.
                                      s.looper.whenTicking = [&s] { s.destroy(s.bot); };
                                  }},
                      DestroyCase{"ParentDestroyed",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      s.world.step(kFrame);
                                      s.destroy(s.group);
                                  }},
                      DestroyCase{"DisabledComponent",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.loop());
                                      // Disabling does not stop routines, so the destroy still
                                      // finds a running loop on a component that gets no updates.
                                      s.looper.setEnabled(false);
                                      s.world.step(kFrame);
                                      s.destroy(s.bot);
                                  }},
                      DestroyCase{"PendingSecondsWaitAndAnAwaitingRoutine",
                                  [](DestroyScene& s) {
                                      s.looper.startRoutine(s.looper.waiting());
                                      // This adds two routines, the waiting one and the loop it
                                      // started. With the unfinished seconds wait, three have to
                                      // go in one destroy.
                                      s.looper.startRoutine(s.looper.awaitingLoop());
                                      s.world.step(kFrame);
                                      s.destroy(s.bot);
                                  }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Routines, DelayedDestroyStopsThemOnlyWhenItFalls) {
    Log log;
    DestroyScene scene(log);
    scene.looper.startRoutine(scene.looper.loop());
    // Two frames reach 0.2 and give two ticks with the bot still there. The next two pass 0.25,
    // after which just the killer and the group remain.
    scene.world.destroy(scene.bot, 0.25f);
    scene.world.advance(0.2f, kFrame);
    EXPECT_EQ(log, (Log{"tick", "tick"})) << "it runs on while the delay lasts";
    scene.world.advance(0.2f, kFrame);
    ASSERT_EQ(scene.world.objectCount(), 2u) << "the bot is gone";
    const std::size_t ticks = log.size();
    scene.world.advance(1.0f, kFrame);
    EXPECT_EQ(log.size(), ticks);
    EXPECT_EQ(scene.world.routines().runningCount(), 1u);
}

} // namespace

namespace {

// Starts its successor before it ends, as a robot's stand starts its walk and the walk its
// next stand, so the live routine count climbs while each one is running.
class Relay : public sky::Component {
public:
    sky::Routine leg(int legsLeft) {
        co_await sky::wait(1.0f);
        if (legsLeft > 0) {
            startRoutine(leg(legsLeft - 1));
        }
        // The long wait keeps a finished leg alive, so live routines pile up by one a second
        // instead of replacing one another. It has to outlast the 402 seconds the test runs.
        co_await sky::wait(1000.0f);
    }
};

// A frame pool growing by one frame at each new peak of live routines allocated on every
// one of them; grown as a vector grows, the rising peak allocates only now and then.
TEST(Routines, AClimbingNumberOfLiveRoutinesAllocatesOnlyNowAndThen) {
    constexpr int kLegs = 400;
    sky::World world;
    auto& relay = world.createObject("relay").addComponent<Relay>();
    relay.startRoutine(relay.leg(kLegs));
    // One frame before the first reading keeps the world's start-up allocations out of the count.
    world.step(kFrame);
    const std::size_t before = sky::heapAllocations();
    world.advance(float(kLegs) + 2.0f, 1.0f);
    const std::size_t allocations = sky::heapAllocations() - before;
    // Legs count down from 400 to 0, which makes 401 routines, and none has ended by now.
    EXPECT_EQ(world.routines().runningCount(), std::size_t(kLegs) + 1);
    // Growth by doubling passes 400 after nine steps from one (512), well under this limit, while
    // one allocation per new routine would come to about 400.
    EXPECT_LT(allocations, 32u) << "live routines climbed by one a second to " << kLegs;
}

} // namespace
