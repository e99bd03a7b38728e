#pragma once

namespace sky {
class CollisionWorld;
}

namespace skylorn {

// The arena's collision layers. Shots and cores fly by the hundred and nothing listens when
// two of them meet, so they pass through each other unseen; robots, the character, the stage
// and the spawn points stay on the default layer and meet everything.
inline constexpr int kLayerShots = 8;
inline constexpr int kLayerCores = 9;

// The arena scene calls it once, before the round starts.
void SetArenaLayerCollisions(sky::CollisionWorld& collision);

} // namespace skylorn
