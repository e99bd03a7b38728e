#pragma once

#include "core/ray.h"
#include "core/types.h"
#include "engine/scene/component.h"

namespace sky {

// The eye the scene is drawn from. Screen points are pixels from the bottom-left corner;
// viewport points run from (0,0) bottom-left to (1,1) top-right; the z of a converted point
// is the depth along the camera's forward axis, negative behind it. The camera's own scale
// is ignored.
class Camera : public Component {
public:
    // The enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera, else null.
    static Camera* main(World& world);

    float fieldOfView = 60.0f; // vertical, degrees
    // A view narrower than this aspect opens its vertical field until it sees as far across
    // as this aspect would, so a 4:3 or portrait screen loses nothing at the sides; 0: the
    // vertical field stays whatever the aspect.
    float narrowestAspect = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units

    // From the window when there is one, else the render scene's viewport size.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float effectiveFieldOfView() const; // vertical, degrees, after narrowestAspect

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const; // z: depth in front of the camera
    Vec3 screenToWorldPoint(float x, float y, float depth) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    Ray screenPointToRay(Vec3 screen) const; // from the near plane through the pixel
    Ray viewportPointToRay(Vec3 viewport) const;

    // World to camera space: +X right, +Y up, +Z forward (left-handed, like the world).
    Mat4 viewMatrix() const;
    // Camera space to OpenGL clip space (depth -1 at the near plane, +1 at the far plane).
    Mat4 projectionMatrix() const;

    void engineEnabled() override;
    void engineDisabled() override;

private:
    Vec3 viewportToCameraSpace(Vec3 viewport) const;
};

} // namespace sky
