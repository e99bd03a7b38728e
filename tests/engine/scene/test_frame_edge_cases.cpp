#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs every Update, timer call and OnDestroy.
class Clock : public sky::Component {
public:
    explicit Clock(Log& log) : m_log(log) {}
    void awake() override {
        registerMethod("Tick", [this] { m_log.push_back("tick"); });
    }
    void update() override { m_log.push_back("update"); }
    void onDestroy() override { m_log.push_back("destroy"); }

private:
    Log& m_log;
};

TEST(FrameEdgeCases, ZeroDelayInvokeBeforeTheFirstFrameRunsBeforeUpdate) {
    Log log;
    sky::World world;
    auto& clock = world.createObject("c").addComponent<Clock>(log);
    clock.invoke("Tick", 0.0f);
    world.step(0.1f);
    EXPECT_EQ(log, (Log{"tick", "update"}));
}

// Destroys its neighbour in Update; the neighbour has a timer due this very frame.
class Killer : public sky::Component {
public:
    sky::SceneObject* victim = nullptr;
    void update() override {
        if (victim) {
            world().destroy(*victim);
            victim = nullptr;
        }
    }
};

TEST(FrameEdgeCases, ATimerDoesNotFireOnAComponentDestroyedEarlierInTheFrame) {
    Log log;
    sky::World world;
    auto& killer = world.createObject("k").addComponent<Killer>();
    auto& victim = world.createObject("v");
    auto& clock = victim.addComponent<Clock>(log);
    world.step(0.1f);
    clock.invoke("Tick", 0.05f); // due in the next frame's step 4
    killer.victim = &victim;
    log.clear();
    world.step(0.1f);
    EXPECT_EQ(log, Log{"destroy"}); // no Update and no "tick" after the destroy call
}

TEST(FrameEdgeCases, OnDestroyRunsOnlyForComponentsThatWoke) {
    Log log;
    sky::World world;
    sky::SceneObject& sleeper = world.createObject("sleeper");
    sleeper.setActive(false);
    sleeper.addComponent<Clock>(log);
    world.destroy(sleeper);
    world.step(0.1f);
    EXPECT_EQ(log, Log{});
}

// Enabling in OnEnable after disabling: the component must still sit in the frame list once.
class Flipper : public sky::Component {
public:
    explicit Flipper(int& updates) : m_updates(updates) {}
    bool flip = true;
    void onEnable() override {
        if (flip) {
            flip = false;
            setEnabled(false);
            setEnabled(true);
        }
    }
    void update() override { ++m_updates; }

private:
    int& m_updates;
};

TEST(FrameEdgeCases, ReEnablingInsideOnEnableUpdatesOncePerFrame) {
    sky::World world;
    int updates = 0;
    world.createObject("f").addComponent<Flipper>(updates);
    world.step(0.1f);
    world.step(0.1f);
    EXPECT_EQ(updates, 2);
}

// Standing still on the floor with SimpleMove at a high frame rate.
TEST(FrameEdgeCases, SimpleMoveStandingStillStaysGroundedAtHighFrameRates) {
    constexpr float kFrame = 1.0f / 144.0f;
    sky::World world;
    sky::SceneObject& floor = world.createObject("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<sky::BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    sky::SceneObject& walker = world.createObject("walker");
    walker.transform().setPosition({0.0f, 0.2f, 0.0f});
    auto& c = walker.addComponent<sky::CharacterController>();
    c.center = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 144; ++i) { // settle for a second
        world.step(kFrame);
        c.simpleMove({0.0f, 0.0f, 0.0f});
    }
    std::vector<bool> grounded;
    for (int i = 0; i < 6; ++i) {
        world.step(kFrame);
        grounded.push_back(c.simpleMove({0.0f, 0.0f, 0.0f}));
    }
    EXPECT_EQ(grounded, std::vector<bool>(6, true));
}

TEST(FrameEdgeCases, DestroyingAComponentListedTwiceLeavesNoDanglingEntry) {
    sky::World world;
    auto& object = world.createObject("f");
    int updates = 0;
    object.addComponent<Flipper>(updates);
    world.step(0.1f);
    world.destroy(object);
    const int beforeDestroy = updates;
    world.step(0.1f); // the deleted component must not be updated
    world.step(0.1f);
    EXPECT_EQ(updates, beforeDestroy);
}

} // namespace
