#include "arena_control/LookAtCam.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/transform.h"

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
