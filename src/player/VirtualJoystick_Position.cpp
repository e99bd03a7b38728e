/*
 * Computes the place anew at each enabling from the main camera's pixel width, so 1920 pixels give
 * an inset of 192, then pins the local depth to 1.
 */
#include "player/VirtualJoystick_Position.h"

#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace skylorn {

void VirtualJoystick_Position::onEnable() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        sky::contentError("VirtualJoystick_Position: the scene has no main camera");
    }
    const float inset = 0.1f * float(camera->pixelWidth());
    transform().setPosition(camera->screenToWorldPoint(inset, inset, 1.0f));
    sky::Vec3 local = transform().localPosition();
    local.z = 1.0f;
    transform().setLocalPosition(local);
}

} // namespace skylorn
