#include "arena/arena_components.h"

#include "arena/SelfDeactive.h"
#include "arena/SpawnPoint_Point.h"
#include "arena/bulletCollider.h"
#include "arena/fx_explosion_rotation.h"
#include "engine/content/component_registry.h"
#include "engine/content/properties.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <string_view>

namespace skylorn {

void RegisterArenaComponents(sky::ComponentRegistry& registry) {
    registry.add("SelfDeactive",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"timeToDeactive"});
                     auto& self = object.addComponent<SelfDeactive>();
                     self.timeToDeactive = p.getFloat("timeToDeactive", self.timeToDeactive);
                     return self;
                 });
    registry.add("SpawnPoint_Point",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({});
                     return object.addComponent<SpawnPoint_Point>();
                 });
    registry.add("bulletCollider",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({});
                     return object.addComponent<bulletCollider>();
                 });
    registry.add("fx_explosion_rotation",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({});
                     return object.addComponent<fx_explosion_rotation>();
                 });
}

} // namespace skylorn
