/*
 * Steps a small world holding a tagged camera and a label, and checks for two placements that the
 * label's forward axis points at the camera while its right axis stays level.
 */
#include "arena_control/LookAtCam.h"
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

TEST(LookAtCam, FacesTheCameraUprightWhereverEitherMoves) {
    sky::World world;
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<sky::Camera>();
    // The camera has to be tagged before this line, because the component is expected to hold it
    // before the world has stepped once.
    auto& look = world.createObject("label").addComponent<skylorn::LookAtCam>();
    EXPECT_EQ(look.m_Camera, cameraObject.getComponent<sky::Camera>());

    const sky::Vec3 places[][2] = {
        {{0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f}},
        {{5.0f, 2.0f, 3.0f}, {-4.0f, 1.0f, 8.0f}},
    };
    for (const auto& [cameraAt, labelAt] : places) {
        cameraObject.transform().setPosition(cameraAt);
        look.transform().setPosition(labelAt);
        world.step(1.0f / 60.0f);
        const sky::Vec3 towardsCamera = glm::normalize(cameraAt - labelAt);
        EXPECT_LT(sky::angle(look.transform().forward(), towardsCamera), 0.05f);
        EXPECT_NEAR(look.transform().right().y, 0.0f, 1e-5f);
    }
}

} // namespace
