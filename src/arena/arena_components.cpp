#include "arena/arena_components.h"

#include "arena/ObjPool.h"
#include "arena/SelfDeactive.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/SpawnPoint_Point.h"
#include "arena/bulletCollider.h"
#include "arena/fx_explosion_rotation.h"
#include "engine/content/component_registry.h"

namespace skylorn {

// A class with no fields here is set up by its scene builder: what it holds are other objects.
void RegisterArenaComponents(sky::ComponentRegistry& registry) {
    registry.bind<SelfDeactive>("SelfDeactive")
        .field("timeToDeactive", &SelfDeactive::timeToDeactive);
    registry.bind<bulletCollider>("bulletCollider");
    registry.bind<fx_explosion_rotation>("fx_explosion_rotation");
    registry.bind<ObjPool>("ObjPool");
    registry.bind<SpawnBots_Core>("SpawnBots_Core").field("waitTime", &SpawnBots_Core::waitTime);
    registry.bind<SpawnPoint_Manager>("SpawnPoint_Manager")
        .field("numberBots", &SpawnPoint_Manager::numberBots);
    registry.bind<SpawnPoint_Point>("SpawnPoint_Point");
}

} // namespace skylorn
