#include "menus/TiltHint.h"

#include "engine/input/input.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "state/DataHolder.h"

namespace skylorn {

void TiltHint::onEnable() {
    Refresh();
}

// A gamepad with a motion sensor may come or go while the panel is up.
void TiltHint::update() {
    Refresh();
}

void TiltHint::Refresh() {
    const bool shown =
        DataHolder::op_Settings[4] == DataHolder::kControlTilt && input().tiltFromMouse();
    if (hint->sceneObject().activeSelf() != shown) {
        hint->sceneObject().setActive(shown);
    }
}

} // namespace skylorn
