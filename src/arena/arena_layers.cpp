/*
 * Switches off collisions for the three pairings of shots and cores, leaving every other layer
 * pair as it was.
 */
#include "arena/arena_layers.h"

#include "engine/collision/collision_world.h"

namespace skylorn {

void SetArenaLayerCollisions(sky::CollisionWorld& collision) {
    collision.setLayerCollision(kLayerShots, kLayerShots, false);
    collision.setLayerCollision(kLayerShots, kLayerCores, false);
    collision.setLayerCollision(kLayerCores, kLayerCores, false);
}

} // namespace skylorn
