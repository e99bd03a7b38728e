/*
 * Turns the entry of an object tagged "bullet" into an impact effect at y 0 and switches that
 * object off. The pool that supplies the effect is found in awake, before a hit can be handled.
 */
#include "arena/bulletCollider.h"

#include "arena/ObjPool.h"
#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace skylorn {

void bulletCollider::awake() {
    objpoolScript = &world().object("Game_Manager").component<ObjPool>();
}

void bulletCollider::onTriggerEnter(sky::Collider& other) {
    Absorb(other.sceneObject());
}

void bulletCollider::Absorb(sky::SceneObject& entering) {
    if (!entering.compareTag("bullet")) {
        return;
    }
    const sky::Vec3 pos = entering.transform().position();
    objpoolScript->ActivateShootDeathFX(sky::Vec3(pos.x, 0.0f, pos.z));
    entering.setActive(false);
}

} // namespace skylorn
