/*
 * Checks the propeller's spin by comparing its up and forward directions before and after a
 * stretch of world time.
 */
#include "robots/obj_helice_rotate.h"

#include "core/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

// About its own up axis, tilted as its parent tilts it.
TEST(obj_helice_rotate, SpinsAHundredDegreesASecondAboutItsOwnUp) {
    sky::World world;
    sky::SceneObject& body = world.createObject("body");
    // A quarter roll takes the propeller's up away from the world's, so a spin about the world
    // axis would fail the up check.
    body.transform().setRotation(sky::euler(0.0f, 0.0f, 90.0f));
    sky::SceneObject& propeller = world.createObject("propeller", &body);
    propeller.addComponent<skylorn::obj_helice_rotate>();
    const sky::Vec3 up = propeller.transform().up();
    const sky::Vec3 forward = propeller.transform().forward();
    // 0.9 s at 100 degrees a second is 90 degrees.
    world.advance(0.9f);
    EXPECT_LT(sky::angle(propeller.transform().up(), up), 0.01f);
    EXPECT_NEAR(sky::angle(propeller.transform().forward(), forward), 90.0f, 0.5f);
}

} // namespace
