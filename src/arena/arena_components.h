#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Makes the arena round's components available to template files by their class names:
// "SelfDeactive" ("timeToDeactive"), "SpawnPoint_Point", "bulletCollider" and
// "fx_explosion_rotation".
void RegisterArenaComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
