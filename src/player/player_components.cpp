#include "player/player_components.h"

#include "core/log.h"
#include "engine/content/component_registry.h"
#include "engine/content/properties.h"
#include "engine/scene/scene_object.h"
#include "player/VirtualJoystick_Position.h"

namespace skylorn {

void RegisterPlayerComponents(sky::ComponentRegistry& registry) {
    registry.add("VirtualJoystick_Position",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     if (!p.keys().empty()) {
                         sky::contentError(p.where() +
                                           ": VirtualJoystick_Position has no settings");
                     }
                     return object.addComponent<VirtualJoystick_Position>();
                 });
}

} // namespace skylorn
