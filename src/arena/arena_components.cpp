#include "arena/arena_components.h"

#include "arena/SelfDeactive.h"
#include "arena/bulletCollider.h"
#include "arena/fx_explosion_rotation.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/properties.h"
#include "engine/scene_object.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace skylorn {

namespace {

// A misspelt setting would otherwise fall back to its default without a word.
void onlyKeys(const sky::Properties& properties, std::initializer_list<std::string_view> known) {
    for (const std::string& key : properties.keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            sky::contentError(properties.where() + ": unknown setting \"" + key + "\"");
        }
    }
}

} // namespace

void RegisterArenaComponents(sky::ComponentRegistry& registry) {
    registry.add("SelfDeactive",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     onlyKeys(p, {"timeToDeactive"});
                     auto& self = object.addComponent<SelfDeactive>();
                     self.timeToDeactive = p.getFloat("timeToDeactive", self.timeToDeactive);
                     return self;
                 });
    registry.add("bulletCollider",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     onlyKeys(p, {});
                     return object.addComponent<bulletCollider>();
                 });
    registry.add("fx_explosion_rotation",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     onlyKeys(p, {});
                     return object.addComponent<fx_explosion_rotation>();
                 });
}

} // namespace skylorn
