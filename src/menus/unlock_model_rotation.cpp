/*
 * Turns the object about y every frame and, if asked, sets one clip's speed at start.
 */
#include "menus/unlock_model_rotation.h"

#include "engine/anim/clip_player.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace skylorn {

void unlock_model_rotation::start() {
    if (changeAnimSpeed) {
        sceneObject().component<sky::ClipPlayer>().state(animName).setSpeed(animSpeed);
    }
}

void unlock_model_rotation::update() {
    // Scaled by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
    transform().rotate(sky::Vec3(0.0f, rotationSpeed * time().deltaTime, 0.0f));
}

} // namespace skylorn
