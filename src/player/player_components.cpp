#include "player/player_components.h"

#include "engine/content/component_registry.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "player/VirtualJoystick_Position.h"

namespace skylorn {

// The character's shield pieces, display and joystick are other objects its scene builder
// hands over; only the turn rate is a setting.
void RegisterPlayerComponents(sky::ComponentRegistry& registry) {
    registry.bind<VirtualJoystick_Position>("VirtualJoystick_Position");
    registry.bind<Controls>("Controls")
        .field("playerLookSmoothSpeed", &Controls::playerLookSmoothSpeed);
    registry.bind<Character_Life>("Character_Life");
}

} // namespace skylorn
