/*
 * Sets the x angle once per activation from the z distance to the main camera; without a camera
 * the angle stays as it was.
 */
#include "arena/fx_explosion_rotation.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace skylorn {

namespace {
constexpr float kTiltPerUnit = 1.1f;
constexpr float kTiltOffset = -25.0f;
} // namespace

void fx_explosion_rotation::onEnable() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        return;
    }
    sky::Vec3 angles = transform().eulerAngles();
    const float depth = transform().position().z - camera->transform().position().z;
    // A depth of 30 gives 30 * 1.1 - 25 = 8.
    angles.x = depth * kTiltPerUnit + kTiltOffset;
    transform().setEulerAngles(angles);
}

} // namespace skylorn
