/*
 * Computes where a screen element stands and repeats this when needed. MenuPosition does the work
 * in one of two modes, and update calls it again once the camera's pixel size differs from the
 * stored one. Guide mode never stores a size, so there the element is placed again each frame and
 * follows its guide.
 */
#include "arena_control/GUI_PointText.h"

#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace skylorn {

void GUI_PointText::onEnable() {
    MenuPosition();
}

void GUI_PointText::update() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (camera &&
        (camera->pixelWidth() != m_placedWidth || camera->pixelHeight() != m_placedHeight)) {
        MenuPosition();
    }
}

void GUI_PointText::MenuPosition() {
    if (relativeToObject) {
        if (!objGuide) {
            sky::contentError("GUI_PointText on '" + sceneObject().name() + "' has no guide");
        }
        const sky::Vec3 guide = objGuide->transform().localPosition();
        transform().setLocalPosition(
            sky::Vec3(guide.x + percentWidth, guide.y + percentHeight, 1.0f));
        return;
    }
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        sky::contentError("GUI_PointText: the scene has no main camera");
    }
    m_placedWidth = camera->pixelWidth();
    m_placedHeight = camera->pixelHeight();
    const float w = float(m_placedWidth);
    const float h = float(m_placedHeight);
    // At 1920 pixels wide, a percentWidth of 0.1 gives x = 1920 - 192 = 1728.
    scorePos = camera->screenToWorldPoint(w - percentWidth * w, h - percentHeight * h, 1.0f);
    transform().setPosition(scorePos);
    // The world position also moved the local z, which must end at 1.
    sky::Vec3 local = transform().localPosition();
    local.z = 1.0f;
    transform().setLocalPosition(local);
}

} // namespace skylorn
