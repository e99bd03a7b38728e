/*
 * Checks that the effect's x angle is set from its depth before the main camera on each
 * activation, as depth * 1.1 - 25, while y and z keep their angles.
 */
#include "arena/fx_explosion_rotation.h"

#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

TEST(fx_explosion_rotation, TiltsByDepthFromTheCameraOnEachActivation) {
    sky::World world;
    sky::SceneObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sky::Camera>();
    cam.transform().setPosition({30, 20, -10});

    sky::SceneObject& fx = world.createObject("fx");
    // Kept inactive while the component and the pose are set, so that the activation below already
    // sees the final position.
    fx.setActive(false);
    fx.addComponent<skylorn::fx_explosion_rotation>();
    fx.transform().setEulerAngles({0, 40, 10});
    fx.transform().setPosition({3, 0, 20}); // 30 deep: 30 * 1.1 - 25
    fx.setActive(true);
    EXPECT_NEAR(sky::deltaAngle(fx.transform().eulerAngles().x, 8.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(sky::deltaAngle(fx.transform().eulerAngles().y, 40.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(sky::deltaAngle(fx.transform().eulerAngles().z, 10.0f), 0.0f, 1e-3f);

    fx.setActive(false);
    fx.transform().setPosition({3, 0, 0}); // 10 deep
    fx.setActive(true);
    // 10 * 1.1 - 25 is -14. The comparison goes through deltaAngle because the same angle may be
    // read back as 346.
    EXPECT_NEAR(sky::deltaAngle(fx.transform().eulerAngles().x, -14.0f), 0.0f, 1e-3f);
}

} // namespace
