#include "engine/collision/rigidbody.h"

#include "engine/collision/collision_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace sky {

// Colliders look their body up when they join the world; a body added later changes that
// answer for those already there.
void Rigidbody::engineEnabled() {
    world().collision().bodiesChanged(sceneObject());
}

} // namespace sky
