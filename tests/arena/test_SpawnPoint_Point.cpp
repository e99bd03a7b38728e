#include "arena/SpawnPoint_Point.h"

#include "engine/sphere_collider.h"
#include "engine/world.h"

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
    SpawnPoint_Point& point = world.createObject("spawnPoint").addComponent<SpawnPoint_Point>();
};

TEST_F(SpawnPointOccupancy, OnlyRobotsTakeAndFreeThePoint) {
    for (const char* tag : {"Player", "bullet", "powerUp", "Untagged"}) {
        sky::Collider& passer = visitor(tag);
        point.onTriggerEnter(passer);
        EXPECT_FALSE(point.ocupantes) << tag;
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

TEST_F(SpawnPointOccupancy, IsAFlagThatAnyLeavingRobotClears) {
    sky::Collider& first = visitor("bot");
    sky::Collider& second = visitor("bot");
    point.onTriggerEnter(first);
    point.onTriggerEnter(second);
    point.onTriggerExit(second);
    EXPECT_FALSE(point.ocupantes);
}

} // namespace
} // namespace skylorn
