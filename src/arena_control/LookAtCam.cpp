/*
 * Finds the main camera once in awake, then turns the object towards the camera's current position
 * on each update.
 */
#include "arena_control/LookAtCam.h"

#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace skylorn {

void LookAtCam::awake() {
    m_Camera = sky::Camera::main(world());
    if (!m_Camera) {
        sky::contentError("LookAtCam: the scene has no main camera");
    }
}

void LookAtCam::update() {
    transform().lookAt(m_Camera->transform().position(), sky::kUp);
}

} // namespace skylorn
