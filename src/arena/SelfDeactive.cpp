/*
 * Each activation starts a routine that waits timeToDeactive seconds, then switches the object
 * off.
 */
#include "arena/SelfDeactive.h"

#include "engine/scene/scene_object.h"

namespace skylorn {

void SelfDeactive::onEnable() {
    startRoutine(DeactivateLater());
}

sky::Routine SelfDeactive::DeactivateLater() {
    co_await sky::wait(timeToDeactive);
    sceneObject().setActive(false);
}

} // namespace skylorn
