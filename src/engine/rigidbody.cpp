#include "engine/rigidbody.h"

#include "engine/collision_world.h"
#include "engine/world.h"

namespace sky {

// Colliders look their body up when they join the world; a body coming or going changes
// that answer for them and their children.
void Rigidbody::engineEnabled() {
    world().collision().bodiesChanged();
}

void Rigidbody::engineDisabled() {
    world().collision().bodiesChanged();
}

} // namespace sky
