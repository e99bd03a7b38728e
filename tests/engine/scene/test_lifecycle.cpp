/*
 * Checks the order in which a world calls component hooks, by having components write each call
 * into a string log that is compared whole with an expected sequence. The table-driven cases build
 * a small scene, change it and step it, and push markers such as "--" so that the expected list
 * also shows on which side of a call or frame a hook ran. Several of them clear the log after a
 * first frame, which drops the start-up hooks and leaves just the behaviour under test. The later
 * tests use the same kind of scene for spawning during an update, name lookup, templates and fatal
 * errors.
 */
#include "engine/recorder.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using skytest::Recorder;
using Log = std::vector<std::string>;

// Length of an ordinary frame. Cases whose outcome depends on elapsed time pass other lengths,
// such as 0.25, so that the sums can be followed by hand.
constexpr float kFrame = 1.0f / 60.0f;

// One scripted scenario. The name becomes part of the googletest test name, so it must be unique
// in the table and hold only letters, digits and underscores.
struct LifecycleCase {
    const char* name;
    // Runs with an empty world and an empty log, and may push its own markers between the hooks.
    std::function<void(sky::World&, Log&)> act;
    Log expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksFollowTheContract) {
    Log log; // declared first: the world's teardown still reports to it
    sky::World world;
    GetParam().act(world, log);
    // The world is still alive here, so whatever its teardown logs comes too late to enter the
    // comparison.
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"CreatedActive_AwakeAndEnableAtOnce_StartBeforeFirstUpdate",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          // Awake and onEnable run inside addComponent, so A has finished both
                          // before B even exists. Start is held back until the step, where both
                          // starts precede the first update.
                          o.addComponent<Recorder>(log, "A");
                          o.addComponent<Recorder>(log, "B");
                          log.push_back("--");
                          w.step(kFrame);
                      },
                      {"A.awake", "A.onEnable", "B.awake", "B.onEnable", "--", "A.start", "B.start",
                       "A.update", "B.update", "A.lateUpdate", "B.lateUpdate"}},
        LifecycleCase{"CreatedInactive_NoHooksUntilActivated",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          // Deactivating before the component is added is what holds its hooks
                          // back; on an active object they would run inside addComponent. The
                          // first step logs nothing either, so the marker is the first entry.
                          o.setActive(false);
                          o.addComponent<Recorder>(log, "A");
                          w.step(kFrame);
                          log.push_back("--");
                          o.setActive(true);
                          w.step(kFrame);
                      },
                      {"--", "A.awake", "A.onEnable", "A.start", "A.update", "A.lateUpdate"}},
        LifecycleCase{"DisabledAtLoad_AwakeOnly_StartWhenFirstEnabled",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          // The object is switched off so that the component can be disabled
                          // before it wakes. Activation then runs awake alone, and start waits for
                          // the first step after the component is enabled, not for the first step
                          // of the object.
                          o.setActive(false);
                          auto& r = o.addComponent<Recorder>(log, "A");
                          r.setEnabled(false);
                          o.setActive(true);
                          w.step(kFrame);
                          log.push_back("--");
                          r.setEnabled(true);
                          w.step(kFrame);
                      },
                      {"A.awake", "--", "A.onEnable", "A.start", "A.update", "A.lateUpdate"}},
        LifecycleCase{"Reactivation_RepeatsOnlyOnEnable",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          o.addComponent<Recorder>(log, "A");
                          w.step(kFrame);
                          log.clear();
                          o.setActive(false);
                          o.setActive(true);
                          // Activating an object that is already active must add nothing, so one
                          // onEnable is expected from the two calls. Awake and start are absent
                          // because they belong to the first activation.
                          o.setActive(true);
                          w.step(kFrame);
                      },
                      {"A.onDisable", "A.onEnable", "A.update", "A.lateUpdate"}},
        LifecycleCase{"ParentDeactivation_CascadesAndKeepsChildFlags",
                      [](sky::World& w, Log& log) {
                          auto& parent = w.createObject("p");
                          auto& child = w.createObject("c", &parent);
                          auto& hidden = w.createObject("h", &parent);
                          // This child's own flag is off, so H never wakes: no H entry may appear
                          // when the parent goes off or when it comes back on.
                          hidden.setActive(false);
                          parent.addComponent<Recorder>(log, "P");
                          child.addComponent<Recorder>(log, "C");
                          hidden.addComponent<Recorder>(log, "H");
                          w.step(kFrame);
                          log.clear();
                          // Hooks run parent first and within the call. The child keeps its own
                          // flag and is inactive only through the hierarchy, which is why the
                          // later activation of the parent brings it back without touching the
                          // child.
                          parent.setActive(false);
                          log.push_back(child.activeSelf() && !child.activeInHierarchy()
                                            ? "child self-active, hierarchy-inactive"
                                            : "wrong flags");
                          w.step(kFrame);
                          parent.setActive(true);
                      },
                      {"P.onDisable", "C.onDisable", "child self-active, hierarchy-inactive",
                       "P.onEnable", "C.onEnable"}},
        LifecycleCase{"Destroy_DisableAtOnceDestroyAtEndOfFrame",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          o.addComponent<Recorder>(log, "A");
                          w.step(kFrame);
                          log.clear();
                          // The call itself runs onDisable, hence its place before the marker. The
                          // component then gets no update or lateUpdate in the next step, just
                          // onDestroy at its end.
                          w.destroy(o);
                          log.push_back("--");
                          w.step(kFrame);
                      },
                      {"A.onDisable", "--", "A.onDestroy"}},
        LifecycleCase{"DelayedDestroy_UsesScaledTime",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          o.addComponent<Recorder>(log, "A");
                          w.step(kFrame);
                          log.clear();
                          // A frame's delta counts from the next frame on, so the call is made at
                          // time 0 and falls due at 0.5. Paused frame 2 is at 1/60 and adds
                          // nothing, whatever its length of 1.0. The three frames of the advance
                          // are then at about 0.017, 0.267 and 0.517, and the third one destroys
                          // the object after its lateUpdate.
                          w.destroy(o, 0.5f);
                          w.setTimeScale(0.0f);
                          w.step(1.0f);
                          log.push_back("paused");
                          w.setTimeScale(1.0f);
                          w.advance(0.75f, 0.25f);
                      },
                      {"A.update", "A.lateUpdate", "paused", "A.update", "A.lateUpdate", "A.update",
                       "A.lateUpdate", "A.update", "A.lateUpdate", "A.onDisable", "A.onDestroy"}},
        LifecycleCase{"DelayedDestroy_WaitsOutAPauseBegunAsItFellDue",
                      [](sky::World& w, Log& log) {
                          auto& o = w.createObject("a");
                          o.addComponent<Recorder>(log, "A");
                          // A quarter second is exact in binary floating point, so the due time
                          // and the frame time below meet exactly, with no rounding to blur the
                          // case.
                          w.step(0.25f);
                          log.clear();
                          w.destroy(o, 0.25f); // due at frame 2's time, but frame 2 is paused
                          w.setTimeScale(0.0f);
                          w.step(0.25f);
                          log.push_back("paused");
                          w.setTimeScale(1.0f);
                          // Frame 3 is still at time 0.25, since the paused frame before it added
                          // nothing. The delay has therefore expired already and the object goes
                          // at the end of this first unpaused frame.
                          w.step(0.25f);
                      },
                      {"A.update", "A.lateUpdate", "paused", "A.update", "A.lateUpdate",
                       "A.onDisable", "A.onDestroy"}}),
    [](const auto& param) { return std::string(param.param.name); });

// An object created during another component's update runs Start in that frame, gets that
// frame's LateUpdate and its first Update only in the next frame.
class Spawner : public sky::Component {
public:
    explicit Spawner(Log& log) : m_log(log) {}
    void update() override {
        // The flag limits the spawner to one object; without it each later frame would add another
        // S to the log.
        if (!m_spawned) {
            m_spawned = true;
            world().createObject("spawned").addComponent<Recorder>(m_log, "S");
        }
    }

private:
    Log& m_log;
    bool m_spawned = false;
};

// The spawner logs nothing itself, so the log holds the spawned component alone. Its awake and
// onEnable come from inside the spawner's update, and the missing S.update before the marker shows
// that the running update pass does not pick up newcomers.
TEST(Lifecycle, CreatedDuringUpdateStartsBeforeLateUpdate) {
    Log log; // declared first: the world's teardown still reports to it
    sky::World world;
    world.createObject("spawner").addComponent<Spawner>(log);
    world.step(kFrame);
    log.push_back("--");
    world.step(kFrame);
    EXPECT_EQ(log, (Log{"S.awake", "S.onEnable", "S.start", "S.lateUpdate", "--", "S.update",
                        "S.lateUpdate"}));
}

// Overrides only one of the two per-frame hooks, so the world stops calling the other.
class UpdateOnly : public sky::Component {
public:
    explicit UpdateOnly(Log& log) : m_log(log) {}
    void update() override { m_log.push_back("U.update"); }

private:
    Log& m_log;
};

// Counterpart of the class above for the other hook. Neither logs being enabled or disabled, so a
// re-enable shows only in the place its hook takes.
class LateUpdateOnly : public sky::Component {
public:
    explicit LateUpdateOnly(Log& log) : m_log(log) {}
    void lateUpdate() override { m_log.push_back("L.lateUpdate"); }

private:
    Log& m_log;
};

// Each pass runs its hooks in the order the components started running, a re-enabled one
// last, whichever of the two hooks a component leaves out, before and after it re-enables.
TEST(Lifecycle, PerFrameHooksKeepTheirOrderAcrossReEnabling) {
    Log log; // declared first: the world's teardown still reports to it
    sky::World world;
    auto& a = world.createObject("a").addComponent<Recorder>(log, "A");
    auto& late = world.createObject("l").addComponent<LateUpdateOnly>(log);
    auto& early = world.createObject("u").addComponent<UpdateOnly>(log);
    world.createObject("b").addComponent<Recorder>(log, "B");
    world.step(kFrame);
    // The first frame also logged the waking and starting of the Recorders, so the order is read
    // from the second one.
    log.clear();
    world.step(kFrame);
    EXPECT_EQ(log, (Log{"A.update", "U.update", "B.update", "A.lateUpdate", "L.lateUpdate",
                        "B.lateUpdate"}));

    log.clear();
    // Re-enabling is done in two ways, by the component's own flag and through its object, and
    // both must move it to the end. The starting order A, L, U, B becomes B, L, U, A, which gives
    // updates B, U, A and late updates B, L, A.
    late.setEnabled(false);
    late.setEnabled(true);
    early.sceneObject().setActive(false);
    early.sceneObject().setActive(true);
    a.setEnabled(false);
    a.setEnabled(true);
    world.step(kFrame);
    EXPECT_EQ(log, (Log{"A.onDisable", "A.onEnable", "B.update", "U.update", "A.update",
                        "B.lateUpdate", "L.lateUpdate", "A.lateUpdate"}));
}

TEST(Lifecycle, InstanceIdsAreUniqueAndNonZero) {
    Log log; // declared first: the world's teardown still reports to it
    sky::World world;
    auto& a = world.createObject("a").addComponent<Recorder>(log, "A");
    auto& b = world.createObject("b").addComponent<Recorder>(log, "B");
    EXPECT_NE(a.instanceId(), 0);
    EXPECT_NE(a.instanceId(), b.instanceId());
}

TEST(Lifecycle, ChildPathLookupAndWorldFind) {
    sky::World world;
    auto& root = world.createObject("robot");
    auto& base = world.createObject("joint_base", &root);
    auto& middle = world.createObject("joint_middle", &base);
    // The path is relative to the object asked, so it leaves out "robot", while the world's lookup
    // below starts its path at a root object. A missing name yields null here, unlike child(),
    // which ends the process.
    EXPECT_EQ(root.findChild("joint_base/joint_middle"), &middle);
    EXPECT_EQ(root.findChild("joint_base/nothing"), nullptr);
    EXPECT_EQ(world.find("robot/joint_base/joint_middle"), &middle);
    // A bare name is found at any depth; this object sits two levels below its root.
    EXPECT_EQ(world.find("joint_middle"), &middle);
    // Only the middle object's parent is switched off. The lookup must go by activity in the
    // hierarchy, since the object's own flag is still on.
    base.setActive(false);
    EXPECT_EQ(world.find("joint_middle"), nullptr) << "find sees active objects only";
}

TEST(Lifecycle, TemplateBuildsInactiveThenActivatesWithAllComponents) {
    Log log; // declared first: the world's teardown still reports to it
    sky::World world;
    // The builder runs while the root is inactive, so no component wakes until the whole tree
    // exists. R can thus rely on the glow child in its awake, and "built" comes before every hook,
    // with the root's hooks ahead of the child's.
    sky::Template tmpl{"shot", [&log](sky::SceneObject& root) {
                           root.addComponent<Recorder>(log, "R");
                           auto& glow = root.world().createObject("glow", &root);
                           glow.addComponent<Recorder>(log, "G");
                           log.push_back("built");
                       }};
    auto& parent = world.createObject("group_shoots");
    auto& shot = world.instantiate(tmpl, sky::Vec3(1, 2, 3), sky::Quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(log, (Log{"built", "R.awake", "R.onEnable", "G.awake", "G.onEnable"}));
    EXPECT_EQ(shot.parent(), &parent);
    EXPECT_EQ(shot.transform().position(), sky::Vec3(1, 2, 3));
}

// EXPECT_EXIT runs each statement in a child process and matches its exit code and error output.
// The exits therefore leave this process and its world as they were, and the four checks do not
// affect each other.
TEST(LifecycleDeathTest, MissingNamesStopWithAMessageNamingThem) {
    sky::World world;
    auto& root = world.createObject("robot");
    EXPECT_EXIT(world.templateNamed("bot_type9"), ::testing::ExitedWithCode(3),
                "template \"bot_type9\" does not exist");
    EXPECT_EXIT(world.object("Game_Manager"), ::testing::ExitedWithCode(3),
                "scene object \"Game_Manager\" does not exist");
    EXPECT_EXIT(root.child("joint_base/joint_top"), ::testing::ExitedWithCode(3),
                "\"robot\" has no child \"joint_base/joint_top\"");
    EXPECT_EXIT(world.loadScene("scene_nowhere"), ::testing::ExitedWithCode(3),
                "scene \"scene_nowhere\" does not exist");
}

} // namespace
