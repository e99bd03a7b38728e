/*
 * Converts points between world space, camera space, viewport fractions and pixels, and builds the
 * view and projection matrices. Projecting and unprojecting take the aspect and field of view from
 * the same helpers, so a point carried out and back with its depth returns to its place. Pixel
 * conversions go through viewport coordinates. An enabled camera is registered with the render
 * scene, whose list is the one searched for the main camera.
 */
#include "engine/render/camera.h"

#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render_device.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sky {

// A tagged camera wins wherever it stands in the list, so the first camera is only remembered as a
// fallback until the loop ends.
Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.render().cameras()) {
        if (camera->sceneObject().compareTag("MainCamera")) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

int Camera::pixelWidth() const {
    const RenderDevice* device = world().platform().renderer.get();
    return device ? device->viewportWidth() : world().render().viewportWidth();
}

int Camera::pixelHeight() const {
    const RenderDevice* device = world().platform().renderer.get();
    return device ? device->viewportHeight() : world().render().viewportHeight();
}

float Camera::aspect() const {
    const int height = pixelHeight();
    // A zero height, as a minimised window may report, gives 1 instead of a division by zero.
    return height > 0 ? float(pixelWidth()) / float(height) : 1.0f;
}

float Camera::effectiveFieldOfView() const {
    const float a = aspect();
    if (narrowestAspect <= 0.0f || a >= narrowestAspect) {
        return fieldOfView;
    }
    // Half the width seen at distance 1 if the aspect were narrowestAspect; dividing it by the
    // real aspect gives the half height needed. With 60 degrees, narrowestAspect 16:9 and a 4:3
    // view: 0.577 * 1.778 = 1.026, / 1.333 = 0.770, so the field opens to about 75 degrees.
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / a));
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out here and in viewportToWorldPoint alike; the two must match for conversions
    // to reverse each other.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The field of view plays no part here, so narrowestAspect does not widen an orthographic
        // view.
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(effectiveFieldOfView()), aspect(), nearClip, farClip);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // Behind the camera w is negative and x, y come out mirrored, as documented.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1. The z is camera-space depth, not clip depth, because
    // viewportToWorldPoint expects it that way.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToCameraSpace(Vec3 viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const float depth = viewport.z;
    if (orthographic) {
        return {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, depth};
    }
    // The visible half height grows with depth: at 60 degrees and depth 10 it is 5.77 units, so
    // viewport y = 1 lands 5.77 above the axis.
    const float halfHeight = std::tan(glm::radians(effectiveFieldOfView()) * 0.5f) * depth;
    return {ndcX * halfHeight * aspect(), ndcY * halfHeight, depth};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewportToCameraSpace(viewport);
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vec3 Camera::screenToWorldPoint(float x, float y, float depth) const {
    return screenToWorldPoint(Vec3(x, y, depth));
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    return {screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * float(pixelWidth()), viewport.y * float(pixelHeight()), viewport.z};
}

Ray Camera::viewportPointToRay(Vec3 viewport) const {
    const Vec3 origin = viewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClip));
    if (orthographic) {
        return {origin, glm::normalize(transform().forward())};
    }
    // The ray leaves the eye through the near-plane point, which needs nearClip above zero: at
    // zero both points coincide and leave no direction.
    return {origin, glm::normalize(origin - transform().position())};
}

Ray Camera::screenPointToRay(Vec3 screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

void Camera::engineEnabled() {
    world().render().add(*this);
}

void Camera::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
