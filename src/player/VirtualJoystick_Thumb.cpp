#include "player/VirtualJoystick_Thumb.h"

#include "core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "player/Controls.h"

namespace skylorn {

void VirtualJoystick_Thumb::lateUpdate() {
    if (!s_Controls || !s_Controls->joystickSprite || !s_Controls->c_joystickRenderer) {
        sky::contentError("VirtualJoystick_Thumb on '" + sceneObject().name() +
                          "' has no joystick to follow");
    }
    // The scheme hides the joystick's renderer, the pause its whole object.
    const bool shown = s_Controls->c_joystickRenderer->enabled() &&
                       s_Controls->joystickSprite->activeInHierarchy();
    sceneObject().component<sky::SpriteRenderer>().setEnabled(shown);
    if (!shown) {
        return;
    }
    // Steering up the screen runs along the world's +z, so the move's z is the thumb's y.
    const sky::Vec3 move =
        s_Controls->playerStand ? sky::Vec3(0.0f) : s_Controls->playerMoveToVector;
    const sky::Vec3 centre = s_Controls->joystickSprite->transform().localPosition();
    transform().setLocalPosition(centre + sky::Vec3(move.x, move.z, 0.0f) * reach);
}

} // namespace skylorn
