/*
 * Polls the store for a reason why progress is not being saved and shows it on a text label made
 * in code. awake builds the label as a child of the camera's object, so it moves with the view;
 * update compares the reason with the one last shown and calls show only on a change.
 */
#include "arena_control/UnsavedNotice.h"

#include "core/log.h"
#include "core/types.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/key_value_store.h"

#include <cmath>

namespace skylorn {

void UnsavedNotice::awake() {
    const sky::Camera* camera = getComponent<sky::Camera>();
    if (!camera) {
        sky::contentError("UnsavedNotice: its object " + sceneObject().name() + " has no camera");
    }
    // Half the view's height one unit ahead, where the label sits. A 60 degree field gives tan 30
    // = 0.577, so the label is at y -0.537 with size 0.029.
    const float halfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    sky::SceneObject& notice = world().createObject("txt_unsaved", &sceneObject());
    notice.transform().setLocalPosition(sky::Vec3(0.0f, -0.93f * halfHeight, 1.0f));
    m_label = &notice.addComponent<sky::TextLabel>();
    m_label->characterSize = 0.05f * halfHeight;
    m_label->colour = {0.55f, 0.05f, 0.12f, 1.0f};
    m_label->alignment = sky::TextAlignment::Centre;
    m_label->anchor = sky::TextAnchor::LowerCentre;
    m_label->sortingOrder = 100;
    notice.setActive(false);
    // Shows an existing reason at once; m_label must already be set.
    update();
}

void UnsavedNotice::update() {
    const sky::KeyValueStore* store = world().platform().store.get();
    const std::string_view reason = store ? store->unsavedReason() : std::string_view();
    if (reason != m_reason) {
        show(reason);
    }
}

void UnsavedNotice::show(std::string_view reason) {
    // Kept as a copy, since the view points at text owned elsewhere.
    m_reason = reason;
    if (!reason.empty()) {
        m_label->setText(std::string(kUnsavedNotice) + ": " + m_reason);
    }
    m_label->sceneObject().setActive(!reason.empty());
}

} // namespace skylorn
