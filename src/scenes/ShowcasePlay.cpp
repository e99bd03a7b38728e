#include "scenes/ShowcasePlay.h"

#include "arena_control/Camera_InGame.h"
#include "core/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "state/DataHolder.h"

namespace skylorn {

// In the first update, since every start (the controls' among them) withholds control.
void ShowcasePlay::update() {
    if (m_handedOver) {
        return;
    }
    m_handedOver = true;
    transform().setRotation(sky::euler(0.0f, heading, 0.0f));
    DataHolder::player01 = &sceneObject();
    DataHolder::CanControl(true);
    if (camera) {
        camera->camReady = true;
    }
}

void ShowcasePlay::onDestroy() {
    if (DataHolder::player01 == &sceneObject()) {
        DataHolder::player01 = nullptr;
    }
}

} // namespace skylorn
