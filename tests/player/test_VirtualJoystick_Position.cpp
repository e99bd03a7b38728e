/*
 * Activates the joystick under several viewport sizes and checks through the camera that it lands
 * at the expected pixel, one unit in front of the camera.
 */
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world.h"
#include "player/VirtualJoystick_Position.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualJoystick_Position, SitsATenthOfTheWidthFromTheLeftAndTheBottomEachActivation) {
    sky::World world;
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({30.0f, 26.2f, 5.0f});
    cameraObject.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
    const auto& camera = cameraObject.addComponent<sky::Camera>();

    // The portrait size shows that the width sets both distances: 720 by 1280 gives 72 pixels from
    // the left and from the bottom, and 1280 by 720 gives 128.
    const int sizes[][2] = {{1280, 720}, {1920, 1080}, {720, 1280}};
    sky::SceneObject& joystick = world.createObject("joystick", &cameraObject);
    joystick.addComponent<skylorn::VirtualJoystick_Position>();
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        world.render().setViewportSize(width, height);
        // Switching off and on makes a new activation, which is what places the joystick for the
        // size just set.
        joystick.setActive(false);
        joystick.setActive(true);
        const sky::Vec3 onScreen = camera.worldToScreenPoint(joystick.transform().position());
        EXPECT_NEAR(onScreen.x, 0.1f * float(width), 0.01f);
        EXPECT_NEAR(onScreen.y, 0.1f * float(width), 0.01f);
        EXPECT_NEAR(joystick.transform().localPosition().z, 1.0f, 1e-5f);
    }
}

} // namespace
