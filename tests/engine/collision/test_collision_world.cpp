/*
 * Casts rays into a small world and checks which collider is reported, and where. The fixture
 * lines up three spheres on the z axis, with the middle one on a layer of its own, and firstHit()
 * reduces a cast along that axis to the name of the object hit. The tests then change a collider,
 * its object or the mask and cast again without stepping the world, so a change has to show at
 * once. Other shapes get their own layers to keep the spheres out of their results.
 */
#include "engine/collision/box_collider.h"
#include "engine/collision/capsule_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using sky::Vec3;

constexpr float kFar = std::numeric_limits<float>::infinity();

class RaycastTest : public ::testing::Test {
protected:
    // The spheres keep their default radius of 0.5, so a ray from the origin along z meets them at
    // 4.5, 9.5 and 14.5. The distances in the tests build on these numbers.
    RaycastTest() {
        near = &addSphere("near", 5.0f, 0);
        middle = &addSphere("middle", 10.0f, 3);
        addSphere("far", 15.0f, 0);
    }

    sky::SphereCollider& addSphere(std::string name, float z, int layer) {
        sky::SceneObject& o = world.createObject(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition({0.0f, 0.0f, z});
        return o.addComponent<sky::SphereCollider>();
    }

    // Casts from the origin along positive z and gives "none" for a miss, so that hits and misses
    // can be compared as plain strings.
    std::string firstHit(float maxDistance, std::uint32_t mask) {
        const auto hit = world.collision().raycast(sky::Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
                                                   maxDistance, mask);
        return hit ? hit->collider->sceneObject().name() : "none";
    }

    sky::World world;
    sky::SphereCollider* near = nullptr;
    sky::SphereCollider* middle = nullptr;
};

TEST_F(RaycastTest, NearestHitOnTheMaskWithinTheDistance) {
    // The limit applies to the surface, not the centre: 4.0 falls short of the near sphere at 4.5
    // while 4.6 reaches it, and 9.0 falls short of the middle one at 9.5. An empty mask hits
    // nothing, and layer 1 in the last case has no objects, so it adds nothing.
    struct Case {
        float maxDistance;
        std::uint32_t mask;
        const char* expected;
    } cases[] = {
        {kFar, sky::kAllLayers, "near"},
        {kFar, sky::layerMask(3), "middle"},
        {kFar, 0u, "none"},
        {4.0f, sky::kAllLayers, "none"},
        {4.6f, sky::kAllLayers, "near"},
        {9.0f, sky::layerMask(3), "none"},
        {kFar, sky::layerMask(1) | sky::layerMask(3), "middle"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstHit(c.maxDistance, c.mask), c.expected)
            << "distance " << c.maxDistance << " mask " << c.mask;
    }
}

TEST_F(RaycastTest, HitCarriesPointNormalAndDistance) {
    const auto hit = world.collision().raycast(sky::Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, SeesMovesAtOnceAndPassesTriggersAndWhatIsOff) {
    // At x = 3 the near sphere spans 2.5 to 3.5 and is clear of the ray. It stays there for the
    // rest of the test, which makes the middle sphere first in line and the far one the answer
    // whenever the middle is passed over.
    near->sceneObject().transform().setPosition({3.0f, 0.0f, 5.0f});
    EXPECT_EQ(firstHit(kFar, sky::kAllLayers), "middle");
    middle->isTrigger = true;
    EXPECT_EQ(firstHit(kFar, sky::kAllLayers), "far");
    middle->isTrigger = false;
    EXPECT_EQ(firstHit(kFar, sky::kAllLayers), "middle");
    middle->setEnabled(false);
    EXPECT_EQ(firstHit(kFar, sky::kAllLayers), "far");
    middle->setEnabled(true);
    middle->sceneObject().setActive(false);
    EXPECT_EQ(firstHit(kFar, sky::kAllLayers), "far");
}

TEST_F(RaycastTest, ShapesTurnAndScaleWithTheirObject) {
    sky::SceneObject& o = world.createObject("plank");
    o.setLayer(5);
    o.transform().setPosition({0.0f, 0.0f, 2.0f});
    auto& box = o.addComponent<sky::BoxCollider>();
    box.size = {4.0f, 0.2f, 0.2f}; // lies across the ray until turned along it
    // The ray drops at z = 3.5. Unturned, the plank covers z from 1.9 to 2.1 and is missed; turned
    // by 90 degrees about y it covers 0 to 4, and its top at y = 0.1 is hit after 4.9.
    const sky::Ray down{{0.0f, 5.0f, 3.5f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_FALSE(world.collision().raycast(down, kFar, sky::layerMask(5)));
    o.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    const auto hit = world.collision().raycast(down, kFar, sky::layerMask(5));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
    // Doubling the scale raises the top from 0.1 to 0.2, so the distance shrinks from 4.9 to 4.8.
    o.transform().setLocalScale(Vec3(2.0f));
    EXPECT_NEAR(world.collision().raycast(down, kFar, sky::layerMask(5))->distance, 4.8f, 1e-3f);

    auto& pole = world.createObject("pole").addComponent<sky::CapsuleCollider>();
    pole.sceneObject().setLayer(6);
    pole.sceneObject().transform().setPosition({0.0f, 0.0f, 8.0f});
    pole.height = 4.0f;
    // The upright pole reaches from y = -2 to 2, so a ray at 1.8 strikes near its tip. Turned
    // about z it lies along x, and the same ray passes above it.
    const sky::Ray level{{0.0f, 1.8f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    EXPECT_TRUE(world.collision().raycast(level, kFar, sky::layerMask(6)));
    pole.sceneObject().transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    EXPECT_FALSE(world.collision().raycast(level, kFar, sky::layerMask(6)));
}

TEST_F(RaycastTest, FromTheMainCameraThroughAScreenPoint) {
    // No camera exists yet, so there is no ray to cast and the result is empty, not an error.
    EXPECT_FALSE(world.collision().raycastFromScreen({640.0f, 360.0f, 0.0f}));
    world.render().setViewportSize(1280, 720);
    sky::SceneObject& eye = world.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<sky::Camera>();
    const auto centre = world.collision().raycastFromScreen({640.0f, 360.0f, 0.0f});
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->collider, near);
    // The corner ray spreads away from the axis on which the spheres sit and misses them all.
    EXPECT_FALSE(world.collision().raycastFromScreen({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(world.collision()
                  .raycastFromScreen({640.0f, 360.0f, 0.0f}, kFar, sky::layerMask(3))
                  ->collider,
              middle);
}

} // namespace
