/*
 * Checks how robots take and free a spawn point, first by calling the trigger handlers by hand and
 * then through real collision steps in the arena. The flag ocupantes carries the whole state and
 * reacts only to objects tagged "bot". The arena tests place an object and step the world once,
 * since entering and leaving by movement is noticed during a step. The last test links this to the
 * choice of drop points.
 */
#include "arena/SpawnPoint_Point.h"

#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_fixture.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace skylorn {
namespace {

class SpawnPointOccupancy : public ::testing::Test {
protected:
    sky::Collider& visitor(const char* tag) {
        sky::SceneObject& object = world.createObject(tag);
        object.setTag(tag);
        return object.addComponent<sky::SphereCollider>();
    }

    sky::World world;
    // Declared after world because members are built in order and this one is created inside it.
    SpawnPoint_Point& point = world.createObject("spawnPoint").addComponent<SpawnPoint_Point>();
};

TEST_F(SpawnPointOccupancy, OnlyRobotsTakeAndFreeThePoint) {
    for (const char* tag : {"Player", "bullet", "powerUp", "Untagged"}) {
        sky::Collider& passer = visitor(tag);
        point.onTriggerEnter(passer);
        EXPECT_FALSE(point.ocupantes) << tag;
        // Set by hand, so that the exit below would show if another tag could clear the point.
        point.ocupantes = true;
        point.onTriggerExit(passer);
        EXPECT_TRUE(point.ocupantes) << tag;
        point.ocupantes = false;
    }
    sky::Collider& robot = visitor("bot");
    point.onTriggerEnter(robot);
    EXPECT_TRUE(point.ocupantes);
    point.onTriggerExit(robot);
    EXPECT_FALSE(point.ocupantes);
}

// No count is kept: the first robot is still inside when the second one leaves, yet the point
// reads free.
TEST_F(SpawnPointOccupancy, IsAFlagThatAnyLeavingRobotClears) {
    sky::Collider& first = visitor("bot");
    sky::Collider& second = visitor("bot");
    point.onTriggerEnter(first);
    point.onTriggerEnter(second);
    point.onTriggerExit(second);
    EXPECT_FALSE(point.ocupantes);
}

using skytest::ArenaScene;

// The same through the arena's collision step: robots stepping into and out of the volumes.
class SpawnPointVolume : public ::testing::Test {
protected:
    // Must lie outside all the spawn volumes, since moving here stands for leaving them.
    static constexpr sky::Vec3 kAway{0.0f, 0.0f, -80.0f};

    bool occupied(std::size_t i) const {
        return arena.spawnPointObjects[i]->component<SpawnPoint_Point>().ocupantes;
    }
    void moveTo(sky::SceneObject& object, sky::Vec3 position) {
        object.transform().setPosition(position);
        arena.world.step(ArenaScene::kFrame);
    }
    sky::SceneObject& newRobot() {
        arena.spawnPoints->SpawnBot(1);
        // Relies on the newest robot being the last in the active list.
        return *arena.activeRobots().back();
    }
    sky::SceneObject& mover(const char* tag) {
        sky::SceneObject& object = arena.world.createObject(tag);
        object.setTag(tag);
        // Placed away before the body and collider are added, so it touches no point until a test
        // moves it.
        object.transform().setPosition(kAway);
        object.addComponent<sky::Rigidbody>();
        object.addComponent<sky::SphereCollider>();
        return object;
    }

    ArenaScene arena;
};

TEST_F(SpawnPointVolume, ARobotTakesAPointWhileItStandsInTheVolume) {
    sky::SceneObject& robot = newRobot();
    arena.world.step(ArenaScene::kFrame);
    for (std::size_t i = 0; i < ArenaScene::kSpawnPoints.size(); ++i) {
        EXPECT_FALSE(occupied(i)) << "still falling, over point " << i;
    }
    moveTo(robot, ArenaScene::kSpawnPoints[0]);
    EXPECT_TRUE(occupied(0));
    EXPECT_FALSE(occupied(1));
    moveTo(robot, kAway);
    EXPECT_FALSE(occupied(0));
    moveTo(robot, ArenaScene::kSpawnPoints[0]);
    // Switching the robot off must free the point at once: no step runs before the check.
    robot.setActive(false); // destroyed or back in its pool
    EXPECT_FALSE(occupied(0));
}

TEST_F(SpawnPointVolume, TheCharacterShotsAndCoresPassOverFreely) {
    sky::SceneObject& robot = newRobot();
    moveTo(robot, ArenaScene::kSpawnPoints[1]);
    // Each visitor is tried both ways: entering free point 2 must not take it, and leaving point 1
    // must not free it while the robot stands there.
    for (sky::SceneObject* visitor : {arena.character, &mover("bullet"), &mover("powerUp")}) {
        SCOPED_TRACE(visitor->tag());
        moveTo(*visitor, ArenaScene::kSpawnPoints[2]);
        EXPECT_FALSE(occupied(2));
        moveTo(*visitor, ArenaScene::kSpawnPoints[1]);
        moveTo(*visitor, kAway);
        EXPECT_TRUE(occupied(1));
    }
}

TEST_F(SpawnPointVolume, RobotsStandingOnPointsSendTheNextOnesToTheFreeOne) {
    for (std::size_t i = 0; i < 3; ++i) {
        // Points 0 to 2 are held by robots that stay, which leaves only point 3 free.
        moveTo(newRobot(), ArenaScene::kSpawnPoints[i]);
    }
    const sky::Vec3 free = ArenaScene::kSpawnPoints[3];
    for (int spawn = 0; spawn < 10; ++spawn) {
        sky::SceneObject& next = newRobot();
        const sky::Vec3 drop = next.transform().position();
        // Height is zeroed on both sides because the robot is still high above the point.
        EXPECT_EQ(sky::Vec3(drop.x, 0.0f, drop.z), sky::Vec3(free.x, 0.0f, free.z));
        // Each robot is removed while still in the air, so point 3 stays free for the next drop.
        next.setActive(false);
        arena.world.step(ArenaScene::kFrame);
    }
}

} // namespace
} // namespace skylorn
