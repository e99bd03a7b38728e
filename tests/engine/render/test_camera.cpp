/*
 * Checks how the camera converts between world, viewport and pixel coordinates, how it builds rays
 * and its projection, and which camera Camera::main() picks. The fixture gives a test a fresh
 * world with a 1280 by 720 view and one camera at the origin looking along +Z, which placeTilted()
 * moves and turns where needed. Screen and viewport points carry the depth along the camera's
 * forward in z, so a conversion can be undone, and several tests run points both ways. The
 * main-camera test builds its own world because it must start with no camera at all.
 */
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sky::Vec3;

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// One absolute tolerance serves all three axes, so for a screen point it means pixels in x and y
// but world units of depth in z.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// GoogleTest builds a new fixture for each test, so a changed field of view, projection mode or
// viewport size cannot leak into the next one.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.render().setViewportSize(int(kWidth), int(kHeight));
        sky::SceneObject& object = world.createObject("Main Camera");
        camera = &object.addComponent<sky::Camera>();
    }

    // Placed off the origin and turned, so that a conversion that forgets either shows.
    void placeTilted() {
        camera->transform().setPosition({3.0f, 8.0f, -12.0f});
        camera->transform().setEulerAngles({35.0f, 20.0f, 0.0f});
    }

    // The object and its camera live in this world, so the pointer below is good only as long as
    // this member.
    sky::World world;
    sky::Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndCornersSpanThePixelSize) {
    const float depth = 10.0f;
    // The expected edges rest on a starting vertical field of view of 60 degrees: half of it is
    // 30, so at depth 10 the view reaches tan(30) * 10 = 5.77 up and 5.77 * 1280 / 720 = 10.26
    // sideways.
    const float halfHeight = std::tan(glm::radians(30.0f)) * depth;
    const float halfWidth = halfHeight * kWidth / kHeight;
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{-halfWidth, -halfHeight, depth}, {0.0f, 0.0f, depth}},
        {{halfWidth, halfHeight, depth}, {kWidth, kHeight, depth}},
        {{-halfWidth, halfHeight, depth}, {0.0f, kHeight, depth}},
        {{0.0f, 0.0f, depth}, {kWidth / 2, kHeight / 2, depth}},
    };
    for (const Case& c : cases) {
        expectNear(camera->worldToScreenPoint(c.world), c.screen, 0.01f);
        expectNear(camera->screenToWorldPoint(c.screen), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, ViewportRunsFromBottomLeftToTopRight) {
    placeTilted();
    const Vec3 bottomLeft = camera->viewportToWorldPoint({0.0f, 0.0f, 5.0f});
    const Vec3 topRight = camera->viewportToWorldPoint({1.0f, 1.0f, 5.0f});
    const sky::Transform& t = camera->transform();
    // The signs are taken along the camera's own axes, because a flip made in both directions
    // would cancel out in the round trip below.
    EXPECT_LT(glm::dot(bottomLeft - t.position(), t.right()), 0.0f);
    EXPECT_LT(glm::dot(bottomLeft - t.position(), t.up()), 0.0f);
    EXPECT_GT(glm::dot(topRight - t.position(), t.right()), 0.0f);
    EXPECT_GT(glm::dot(topRight - t.position(), t.up()), 0.0f);
    expectNear(camera->worldToViewportPoint(bottomLeft), {0.0f, 0.0f, 5.0f}, 1e-4f);
    expectNear(camera->worldToViewportPoint(topRight), {1.0f, 1.0f, 5.0f}, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    placeTilted();
    const Vec3 points[] = {
        {0.0f, 0.0f, 0.0f}, {5.0f, 1.0f, 4.0f}, {-7.0f, 0.5f, 20.0f}, {30.0f, 0.76f, 20.0f}};
    for (Vec3 p : points) {
        const Vec3 screen = camera->worldToScreenPoint(p);
        // A sample that is not in front of the camera ends the test here, so the way back is
        // judged for positive depths only.
        ASSERT_GT(screen.z, 0.0f);
        expectNear(camera->screenToWorldPoint(screen), p, 1e-3f);
    }
    // Starting from pixels tests the opposite order, from a depth of 0.3 to one of 42, and the
    // error is now measured in pixels.
    const Vec3 screens[] = {{0.0f, 0.0f, 1.0f}, {640.0f, 360.0f, 0.3f}, {1200.0f, 50.0f, 42.0f}};
    for (Vec3 s : screens) {
        expectNear(camera->worldToScreenPoint(camera->screenToWorldPoint(s)), s, 0.02f);
    }
}

TEST_F(CameraTest, DepthIsAlongForwardAndNegativeBehind) {
    placeTilted();
    const sky::Transform& t = camera->transform();
    EXPECT_NEAR(camera->worldToScreenPoint(t.position() + t.forward() * 7.0f).z, 7.0f, 1e-4f);
    EXPECT_NEAR(camera->worldToScreenPoint(t.position() - t.forward() * 4.0f).z, -4.0f, 1e-4f);
    // A point off to the side keeps its depth: it is a plane distance, not a ray length.
    const Vec3 aside = t.position() + t.forward() * 7.0f + t.right() * 3.0f;
    EXPECT_NEAR(camera->worldToScreenPoint(aside).z, 7.0f, 1e-4f);
    // Depth 0 is the camera itself.
    expectNear(camera->screenToWorldPoint(100.0f, 600.0f, 0.0f), t.position(), 1e-4f);
}

TEST_F(CameraTest, RayThroughTheCentrePixelRunsAlongForwardFromTheNearPlane) {
    placeTilted();
    const sky::Transform& t = camera->transform();
    // The z of 99 must have no effect: the ray still starts at nearClip, not at that depth.
    const sky::Ray ray = camera->screenPointToRay({kWidth / 2, kHeight / 2, 99.0f});
    expectNear(ray.direction, t.forward(), 1e-5f);
    expectNear(ray.origin, t.position() + t.forward() * camera->nearClip, 1e-4f);

    const sky::Ray corner = camera->screenPointToRay({kWidth, 0.0f, 0.0f});
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
    // Whatever lies on the corner's ray must project back to the corner pixel, so a wrong origin
    // or direction shows up as a pixel offset.
    const Vec3 farPoint = corner.pointAt(50.0f);
    const Vec3 screen = camera->worldToScreenPoint(farPoint);
    EXPECT_NEAR(screen.x, kWidth, 0.05f);
    EXPECT_NEAR(screen.y, 0.0f, 0.05f);
}

TEST_F(CameraTest, OrthographicKeepsOffsetsAtEveryDepth) {
    placeTilted();
    camera->orthographic = true;
    // The size is half the view's height: the top edge lies 4 above the centre and the right edge
    // 4 * 1280 / 720 = 7.11 beside it, whatever the depth.
    camera->orthographicSize = 4.0f;
    const sky::Transform& t = camera->transform();
    for (float depth : {1.0f, 10.0f, 100.0f}) {
        const Vec3 topRight = camera->screenToWorldPoint(kWidth, kHeight, depth);
        const Vec3 offset = topRight - t.position();
        EXPECT_NEAR(glm::dot(offset, t.up()), 4.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(offset, t.right()), 4.0f * kWidth / kHeight, 1e-3f);
        expectNear(camera->worldToScreenPoint(topRight), {kWidth, kHeight, depth}, 0.02f);
    }
    // Orthographic rays are parallel, so even a pixel near the corner looks straight along
    // forward.
    expectNear(camera->screenPointToRay({10.0f, 10.0f, 0.0f}).direction, t.forward(), 1e-5f);
}

TEST_F(CameraTest, ConvertsWithTheViewportSizeItIsGiven) {
    world.render().setViewportSize(800, 600);
    EXPECT_EQ(camera->pixelWidth(), 800);
    EXPECT_EQ(camera->pixelHeight(), 600);
    expectNear(camera->worldToScreenPoint({0.0f, 0.0f, 5.0f}), {400.0f, 300.0f, 5.0f}, 0.01f);
    world.render().setViewportSize(0, -1); // ignored
    EXPECT_EQ(camera->pixelWidth(), 800);
}

// A point at the edge of the 16:9 view stays at the screen's edge on narrower screens, and
// both the projection and the screen conversions agree on it.
TEST_F(CameraTest, ANarrowViewKeepsTheNarrowestAspectsWidth) {
    camera->fieldOfView = 50.0f;
    camera->narrowestAspect = 16.0f / 9.0f;
    const float depth = 10.0f;
    const float halfWidth = std::tan(glm::radians(25.0f)) * depth * 16.0f / 9.0f;
    const float halfHeight = std::tan(glm::radians(25.0f)) * depth;
    struct Case {
        int width;
        int height;
        // With half angle 25, 4:3 needs tan(25) * (16/9) / (4/3) = 0.622, which is a full angle of
        // 63.74 degrees. Views at 16:9 or wider keep the 50 that was set.
        float fieldOfView;
    } cases[] = {
        {1280, 720, 50.0f},    {3840, 2160, 50.0f},    {2560, 1080, 50.0f}, // 21:9: as set
        {1024, 768, 63.7420f}, {720, 1280, 111.6834f}, // 4:3 and portrait open up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world.render().setViewportSize(c.width, c.height);
        EXPECT_NEAR(camera->effectiveFieldOfView(), c.fieldOfView, 1e-3f);
        // An opened-up view has its side edge at the 16:9 half width, 8.29 at depth 10; the others
        // reach as far as their own aspect takes the unchanged height.
        const float edgeX = c.fieldOfView > 50.0f ? halfWidth : halfHeight * camera->aspect();
        expectNear(camera->worldToScreenPoint({edgeX, 0.0f, depth}),
                   {float(c.width), float(c.height) * 0.5f, depth}, 0.05f);
        expectNear(camera->screenToWorldPoint(float(c.width), 0.0f, depth),
                   {edgeX, -edgeX / camera->aspect(), depth}, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToClipDepthEnds) {
    const sky::Mat4 projection = camera->projectionMatrix();
    const auto ndcDepth = [&](float z) {
        // The point is given in the camera's own space with forward as positive z, and the
        // division by w gives the -1 to 1 depth range.
        const sky::Vec4 clip = projection * sky::Vec4(0.0f, 0.0f, z, 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(camera->nearClip), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcDepth(camera->farClip), 1.0f, 1e-3f);
}

TEST(CameraMain, PrefersTheTaggedEnabledCamera) {
    sky::World world;
    EXPECT_EQ(sky::Camera::main(world), nullptr);
    sky::Camera& first = world.createObject("Side").addComponent<sky::Camera>();
    EXPECT_EQ(sky::Camera::main(world), &first);

    sky::SceneObject& mainObject = world.createObject("Main Camera");
    mainObject.setTag("MainCamera");
    // The tagged camera is created second, so winning here shows that the tag counts for more than
    // the order of creation.
    sky::Camera& tagged = mainObject.addComponent<sky::Camera>();
    EXPECT_EQ(sky::Camera::main(world), &tagged);

    tagged.setEnabled(false);
    EXPECT_EQ(sky::Camera::main(world), &first);
    tagged.setEnabled(true);
    // The component is enabled again first, so only the inactive object can be what rules the
    // tagged camera out.
    mainObject.setActive(false);
    EXPECT_EQ(sky::Camera::main(world), &first);
    first.setEnabled(false);
    EXPECT_EQ(sky::Camera::main(world), nullptr);
}

} // namespace
