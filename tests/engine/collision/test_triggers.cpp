/*
 * Checks which trigger messages objects hear, in which order and at which moment. Scene sets up a
 * static trigger and a visitor with a body, and TriggerLog components on both write what they hear
 * into one shared log. Each case moves, switches or removes something, steps the world and
 * compares the whole log, with "--" entries separating the calls that caused the messages. Enters
 * and stays come from a step, while switching a collider or object off, or destroying it, sends
 * the exit inside that very call. Three longer tests cover disabled listeners, child colliders and
 * a character controller.
 */
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using sky::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// The zone reaches from -1 to 1 and the visitor's sphere has radius 0.5, so here it covers x from
// 0 to 1; at kOutside it covers 4.5 to 5.5 and is well clear.
const Vec3 kInside{0.5f, 0.0f, 0.0f};
const Vec3 kOutside{5.0f, 0.0f, 0.0f};

// Writes the trigger messages its object hears as "label.enter:other".
class TriggerLog : public sky::Component {
public:
    // Keeps a reference to the log, so the log has to outlive the component.
    TriggerLog(Log& log, std::string label) : m_log(log), m_label(std::move(label)) {}

    void onTriggerEnter(sky::Collider& other) override { note("enter", other); }
    void onTriggerStay(sky::Collider& other) override { note("stay", other); }
    void onTriggerExit(sky::Collider& other) override { note("exit", other); }

private:
    void note(const char* what, const sky::Collider& other) {
        // Names the object that carries the other collider, which for a child collider is the
        // child and not the body it belongs to.
        m_log.push_back(m_label + "." + what + ":" + other.sceneObject().name());
    }

    Log& m_log;
    std::string m_label;
};

// A static trigger "zone" at the origin and a kinematic sphere "bot" outside it.
struct Scene {
    // The zone is created before the visitor, and the expected logs list its side first. The
    // references can be initialised here because world is declared ahead of them.
    explicit Scene(Log& log) : zone(world.createObject("zone")), bot(world.createObject("bot")) {
        zoneBox = &zone.addComponent<sky::BoxCollider>();
        zoneBox->size = Vec3(2.0f);
        zoneBox->isTrigger = true;
        zone.addComponent<TriggerLog>(log, "zone");
        // Placed outside before it has a collider, so the step at the end of the constructor finds
        // no overlap and each case begins with an empty log.
        bot.transform().setPosition(kOutside);
        botSphere = &bot.addComponent<sky::SphereCollider>();
        bot.addComponent<sky::Rigidbody>();
        bot.addComponent<TriggerLog>(log, "bot");
        world.step(kFrame);
    }

    // Changes only the transform; no message goes out until the next step compares the overlaps.
    void moveBot(Vec3 to) { bot.transform().setPosition(to); }

    sky::World world;
    sky::SceneObject& zone;
    sky::SceneObject& bot;
    sky::BoxCollider* zoneBox = nullptr;
    sky::SphereCollider* botSphere = nullptr;
};

// One scripted scene: act runs the actions and may add its own marks, and expected is the complete
// log, so an unwanted extra message fails as well.
struct TriggerCase {
    const char* name;
    std::function<void(Scene&, Log&)> act;
    Log expected;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerMessages : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerMessages, FollowTheContract) {
    // Declared before the scene so that it outlives the components that write to it.
    Log log;
    Scene scene(log);
    GetParam().act(scene, log);
    EXPECT_EQ(log, GetParam().expected);
}

// "--" marks a frame boundary or the moment of an action.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerMessages,
    ::testing::Values(
        TriggerCase{"EnterStayExitOncePerStep_BothSidesTold",
                    [](Scene& s, Log& log) {
                        // The first step gives an enter without a stay, the second a stay, and the
                        // first step outside an exit. The last step adds nothing, which shows that
                        // the exit comes once.
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        log.push_back("--");
                        s.world.step(kFrame);
                        log.push_back("--");
                        s.moveBot(kOutside);
                        s.world.step(kFrame);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "zone.stay:bot", "bot.stay:zone",
                     "--", "zone.exit:bot", "bot.exit:zone"}},
        TriggerCase{"MovedOutsideAStepNoMessages",
                    [](Scene& s, Log&) {
                        // In and out between two steps: overlaps are judged only during a step, so
                        // the visit leaves no trace.
                        s.moveBot(kInside);
                        s.moveBot(kOutside);
                        s.world.step(kFrame);
                    },
                    {}},
        TriggerCase{"DeactivatingTheVisitorExitsAtOnce",
                    [](Scene& s, Log& log) {
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        log.push_back("--");
                        // The exit falls between the two marks, so it is sent inside setActive()
                        // and not by the next step. Only the zone hears it, because the visitor is
                        // already inactive.
                        s.bot.setActive(false);
                        log.push_back("--");
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "zone.exit:bot", "--"}},
        TriggerCase{"TheExitComesBeforeTheLeaversOwnHooks",
                    [](Scene& s, Log& log) {
                        // Writes into the same log as the zone, so the order of the exit and the
                        // component's own onDisable can be read off. The robot has no TriggerLog,
                        // which is why only the zone's side shows up.
                        struct NoteDisable : sky::Component {
                            explicit NoteDisable(Log& into) : notes(into) {}
                            void onDisable() override { notes.push_back("robot.onDisable"); }
                            Log& notes;
                        };
                        sky::SceneObject& robot = s.world.createObject("robot");
                        robot.addComponent<NoteDisable>(log);
                        robot.addComponent<sky::SphereCollider>();
                        robot.addComponent<sky::Rigidbody>();
                        s.world.step(kFrame);
                        robot.setActive(false);
                    },
                    {"zone.enter:robot", "zone.exit:robot", "robot.onDisable"}},
        TriggerCase{"DeactivatingTheTriggerExitsAtOnce",
                    [](Scene& s, Log& log) {
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        log.push_back("--");
                        // The mirror of the case before: now the zone is the inactive side, so the
                        // visitor alone is told.
                        s.zone.setActive(false);
                        log.push_back("--");
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "bot.exit:zone", "--"}},
        TriggerCase{"DestroyingExitsAtOnce",
                    [](Scene& s, Log& log) {
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        log.push_back("--");
                        // The exit is sent before destroy() returns, ahead of the second mark, and
                        // the destroyed side hears nothing.
                        s.world.destroy(s.bot);
                        log.push_back("--");
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "zone.exit:bot", "--"}},
        TriggerCase{"DisablingAColliderExitsAtOnce_ItsActiveObjectHearsToo",
                    [](Scene& s, Log& log) {
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        log.push_back("--");
                        // Only the collider goes off and its object stays active, so both sides
                        // hear the exit. Switching it on again sends nothing by itself; the enter
                        // waits for the next step.
                        s.botSphere->setEnabled(false);
                        log.push_back("--");
                        s.world.step(kFrame);
                        log.push_back("--");
                        s.botSphere->setEnabled(true);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "zone.exit:bot", "bot.exit:zone",
                     "--", "--", "zone.enter:bot", "bot.enter:zone"}},
        TriggerCase{"ReactivationInsideEntersAfresh",
                    [](Scene& s, Log& log) {
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        // Off and on again with no step between still ends the pair, so the next
                        // step sends an enter and not a stay.
                        s.bot.setActive(false);
                        s.bot.setActive(true);
                        log.push_back("--");
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "zone.exit:bot", "--", "zone.enter:bot",
                     "bot.enter:zone"}},
        TriggerCase{"TimeScaleZeroDeliversNothingUntilItResumes",
                    [](Scene& s, Log& log) {
                        // With time stopped, the two steps do not report the visitor even though
                        // it is already inside. The enter is not lost: it comes with the first
                        // step after the scale returns to 1.
                        s.world.setTimeScale(0.0f);
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        s.world.step(kFrame);
                        log.push_back("--");
                        s.world.setTimeScale(1.0f);
                        s.world.step(kFrame);
                    },
                    {"--", "zone.enter:bot", "bot.enter:zone"}},
        TriggerCase{"StaticTriggerAndStaticColliderAreSilent",
                    [](Scene& s, Log&) {
                        // The rock sits at the origin inside the zone, but neither has a body, so
                        // the overlap is never reported.
                        sky::SceneObject& rock = s.world.createObject("rock");
                        rock.addComponent<sky::SphereCollider>();
                        s.world.step(kFrame);
                        s.world.step(kFrame);
                    },
                    {}},
        // A static collider is checked only against what moves: moving, resizing or giving
        // it a body later must still be seen.
        TriggerCase{"AStaticTriggerMovedOntoTheVisitorEnters",
                    [](Scene& s, Log&) {
                        s.zone.transform().setPosition(kOutside);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone"}},
        TriggerCase{"AStaticTriggerGrownOverTheVisitorAndShrunkBack",
                    [](Scene& s, Log& log) {
                        // At size 10 the zone reaches x = 5 and covers part of the visitor's
                        // sphere, which starts at 4.5. Back at size 2 it ends at 1, and the next
                        // step sends the exit.
                        s.zoneBox->size = Vec3(10.0f);
                        s.world.step(kFrame);
                        log.push_back("--");
                        s.zoneBox->size = Vec3(2.0f);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone", "--", "zone.exit:bot", "bot.exit:zone"}},
        TriggerCase{"AStaticColliderGivenABodyStartsReporting",
                    [](Scene& s, Log& log) {
                        sky::SceneObject& rock = s.world.createObject("rock");
                        rock.transform().setPosition(kInside);
                        rock.addComponent<sky::SphereCollider>();
                        s.world.step(kFrame);
                        log.push_back("--");
                        // The rock was already overlapping and silent; gaining a body is enough to
                        // make the next step send an enter. It has no TriggerLog, so only the
                        // zone's line appears.
                        rock.addComponent<sky::Rigidbody>();
                        s.world.step(kFrame);
                    },
                    {"--", "zone.enter:rock"}},
        TriggerCase{"TwoTriggersReportWhenOneHasABody",
                    [](Scene& s, Log&) {
                        // Both sides are triggers now, and the visitor's body is what lets the
                        // pair report.
                        s.botSphere->isTrigger = true;
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "bot.enter:zone"}},
        // The middle one, made between the other two, is the second of its pair with the
        // first and the first of its pair with the last; an exit it causes takes the last
        // one away, whose pair with it then ends once, not twice.
        TriggerCase{"ALeaverEndsEachOfItsPairsOnceInTheirOrder",
                    [](Scene& s, Log& log) {
                        struct TakeAway : sky::Component {
                            // Holds a reference to the caller's pointer, not a copy, because the
                            // object to take away is created only after this component.
                            explicit TakeAway(sky::SceneObject*& what) : taken(what) {}
                            void onTriggerExit(sky::Collider& other) override {
                                if (other.sceneObject().name() == "middle") {
                                    taken->setActive(false);
                                }
                            }
                            sky::SceneObject*& taken;
                        };
                        sky::SceneObject* last = nullptr;
                        // Radius 0.4 and centres at -0.5, 0 and 0.5 make the middle sphere overlap
                        // both others, which are 0.2 apart and never pair with each other. All
                        // three overlap the zone.
                        const auto body = [&](const char* name, float x, bool trigger) {
                            sky::SceneObject& o = s.world.createObject(name);
                            o.transform().setPosition({x, 0.0f, 0.0f});
                            auto& sphere = o.addComponent<sky::SphereCollider>();
                            sphere.radius = 0.4f;
                            sphere.isTrigger = trigger;
                            o.addComponent<sky::Rigidbody>();
                            o.addComponent<TriggerLog>(log, name);
                            return &o;
                        };
                        body("first", -0.5f, false)->addComponent<TakeAway>(last);
                        sky::SceneObject* middle = body("middle", 0.0f, true);
                        last = body("last", 0.5f, false);
                        s.world.step(kFrame);
                        // Drops the enter messages, so the log holds only what follows from the
                        // middle one leaving.
                        log.clear();
                        // The zone is told first, then "first", whose handler switches "last" off
                        // in the middle of the delivery. That ends the zone's pair with "last" at
                        // once; the pair of "last" and "middle" ends in silence, as both are
                        // inactive by then. The next step finds only the zone and "first" still
                        // together.
                        middle->setActive(false);
                        log.push_back("--");
                        s.world.step(kFrame);
                    },
                    {"zone.exit:middle", "first.exit:middle", "zone.exit:last", "--",
                     "zone.stay:first", "first.stay:zone"}},
        TriggerCase{"AHandlerDeactivatingTheOtherEndsThePairForEveryone",
                    [](Scene& s, Log& log) {
                        // The zone's components are told in the order they were added: both logs
                        // note the enter, then Absorb switches the visitor off. The exits follow
                        // at once, and the visitor never hears the enter because it is inactive
                        // before its turn comes.
                        s.zone.addComponent<TriggerLog>(log, "zone2");
                        struct Absorb : sky::Component {
                            void onTriggerEnter(sky::Collider& other) override {
                                other.sceneObject().setActive(false);
                            }
                        };
                        s.zone.addComponent<Absorb>();
                        s.moveBot(kInside);
                        s.world.step(kFrame);
                        s.world.step(kFrame);
                    },
                    {"zone.enter:bot", "zone2.enter:bot", "zone.exit:bot", "zone2.exit:bot"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Triggers, DisabledComponentsHearButInactiveObjectsDoNot) {
    Log log;
    Scene s(log);
    // The log component is off, yet the lines of the zone below still appear: being disabled does
    // not stop a component from hearing triggers.
    s.zone.component<TriggerLog>().setEnabled(false);
    sky::SceneObject& hidden = s.world.createObject("hidden");
    // Shares its place with the visitor, but neither of the two is a trigger at that step, so they
    // form no pair.
    hidden.transform().setPosition(kInside);
    auto& hiddenSphere = hidden.addComponent<sky::SphereCollider>();
    hidden.addComponent<sky::Rigidbody>();
    hidden.addComponent<TriggerLog>(log, "hidden");
    s.moveBot(kInside);
    s.world.step(kFrame);
    EXPECT_EQ(log,
              (Log{"zone.enter:bot", "bot.enter:zone", "zone.enter:hidden", "hidden.enter:zone"}));
    log.clear();
    // A trigger with a body of its own still tells the inactive side nothing.
    hiddenSphere.isTrigger = true;
    // Sends the exit to the zone alone. The step after it brings stays for the visitor only, with
    // no pair between it and the hidden trigger, since no step ran while that one was both a
    // trigger and active.
    hidden.setActive(false);
    s.world.step(kFrame);
    EXPECT_EQ(log, (Log{"zone.exit:hidden", "zone.stay:bot", "bot.stay:zone"}));
}

TEST(Triggers, ChildCollidersSpeakForTheirBody) {
    Log log;
    Scene s(log);
    sky::SceneObject& robot = s.world.createObject("robot");
    robot.transform().setPosition(kOutside);
    robot.addComponent<sky::CharacterController>().center = {0.0f, 1.0f, 0.0f};
    robot.addComponent<TriggerLog>(log, "robot");
    // The arm has a collider but no body of its own; the controller on its parent acts as its
    // body.
    sky::SceneObject& arm = s.world.createObject("arm", &robot);
    arm.addComponent<sky::SphereCollider>();
    arm.addComponent<TriggerLog>(log, "arm");
    s.world.step(kFrame);
    EXPECT_EQ(arm.component<sky::SphereCollider>().attachedBody(), &robot);
    arm.transform().setPosition(kInside); // the controller's capsule stays outside
    s.world.step(kFrame);
    // The zone is told of the arm, whose collider it touched, but on the visiting side the robot
    // hears the message, since it owns the body. The arm's own log stays silent.
    EXPECT_EQ(log, (Log{"zone.enter:arm", "robot.enter:zone"}));
}

TEST(Triggers, AControllerWalkingInIsReported) {
    Log log;
    Scene s(log);
    sky::SceneObject& walker = s.world.createObject("walker");
    walker.transform().setPosition({-4.0f, 0.0f, 0.0f});
    auto& controller = walker.addComponent<sky::CharacterController>();
    walker.addComponent<TriggerLog>(log, "walker");
    // Steps before it moves, so a touch made by one move is reported in the next turn, which then
    // moves once more before the loop ends. Forty moves of 0.1 would carry the walker from -4 to
    // the zone's centre, so the limit only stops a loop in which nothing is reported.
    for (int i = 0; i < 40 && log.empty(); ++i) {
        s.world.step(kFrame);
        controller.move({0.1f, 0.0f, 0.0f});
    }
    EXPECT_EQ(log, (Log{"zone.enter:walker", "walker.enter:zone"}));
    // told at the step after the first touching move, then moved once more
    EXPECT_LT(walker.transform().position().x, -1.0f - 0.5f + 0.25f);
}

} // namespace
