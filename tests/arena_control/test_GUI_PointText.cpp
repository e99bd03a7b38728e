/*
 * Checks where an element given by fractions of the screen ends up, using a real camera and world.
 * The fixture hangs the element under a pitched camera and activates it with its fields set; the
 * tests then project its position back to screen pixels or compare it with a guide's local
 * position. Placement happens on activation and when the viewport changes size, so a test that
 * changes a field has to trigger one of the two.
 */
#include "arena_control/GUI_PointText.h"
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace {

using sky::Vec3;
using skylorn::GUI_PointText;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Elements hang under the camera, as the in-round display does, so that local z 1 is a unit
// in front of it.
class GUI_PointTextTest : public ::testing::Test {
protected:
    // The camera stands away from the origin and is pitched by 60 degrees, so a mix-up of world
    // and local coordinates would miss the expected points.
    GUI_PointTextTest() {
        world.render().setViewportSize(kWidth, kHeight);
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({30.0f, 26.2f, 5.0f});
        cameraObject.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
        camera = &cameraObject.addComponent<sky::Camera>();
    }

    // Built inactive so the fields are in place when the element is first activated.
    GUI_PointText& addElement(float percentWidth, float percentHeight,
                              sky::SceneObject* guide = nullptr) {
        sky::SceneObject& object = world.createObject("element", &cameraObject);
        object.setActive(false);
        auto& text = object.addComponent<skylorn::GUI_PointText>();
        text.percentWidth = percentWidth;
        text.percentHeight = percentHeight;
        text.relativeToObject = guide != nullptr;
        text.objGuide = guide;
        object.setActive(true);
        return text;
    }

    sky::World world;
    // Created from world, which therefore has to be declared first.
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    sky::Camera* camera = nullptr;
};

TEST_F(GUI_PointTextTest, ScreenModeMeasuresFromTheTopRightCorner) {
    // The fractions run inwards from the right and the top while screen y grows upwards: 0.1 and
    // 0.05 of 1280 x 720 give x 1152 and y 684.
    struct Case {
        float percentWidth;
        float percentHeight;
        float screenX;
        float screenY;
    } cases[] = {
        {0.0f, 0.0f, float(kWidth), float(kHeight)},
        {0.1f, 0.05f, 0.9f * kWidth, 0.95f * kHeight},
        {1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentWidth << ", " << c.percentHeight);
        const GUI_PointText& text = addElement(c.percentWidth, c.percentHeight);
        const Vec3 onScreen = camera->worldToScreenPoint(text.transform().position());
        expectNear(onScreen, {c.screenX, c.screenY, 1.0f});
        expectNear(text.scorePos, text.transform().position());
        EXPECT_FLOAT_EQ(text.transform().localPosition().z, 1.0f);
    }
}

TEST_F(GUI_PointTextTest, GuideModeOffsetsFromTheGuideAtLocalDepthOne) {
    sky::SceneObject& guide = world.createObject("guide", &cameraObject);
    guide.transform().setLocalPosition({0.3f, -0.2f, 4.0f});
    const GUI_PointText& text = addElement(0.05f, 0.1f, &guide);
    // x is 0.3 + 0.05 and y is -0.2 + 0.1; the guide's own depth of 4 gives way to 1.
    expectNear(text.transform().localPosition(), {0.35f, -0.1f, 1.0f});
}

TEST_F(GUI_PointTextTest, PlacesWhenActivatedAndWhenTheScreenChangesSize) {
    GUI_PointText& text = addElement(0.0f, 0.0f);
    const Vec3 placed = text.transform().position();
    // A changed field alone moves nothing: a step at the same viewport size keeps the old place.
    text.percentWidth = 0.5f;
    world.step(1.0f / 60.0f);
    expectNear(text.transform().position(), placed);

    world.render().setViewportSize(640, 480);
    world.step(1.0f / 60.0f);
    // The resize picks up the 0.5 set above: x is half of 640, and height 0 keeps the element on
    // the top edge at 480.
    expectNear(camera->worldToScreenPoint(text.transform().position()), {320.0f, 480.0f, 1.0f});

    text.percentWidth = 0.25f;
    text.sceneObject().setActive(false);
    text.sceneObject().setActive(true);
    // Reactivation places without a step: 640 - 0.25 * 640 = 480.
    expectNear(camera->worldToScreenPoint(text.transform().position()), {480.0f, 480.0f, 1.0f});
}

} // namespace
