#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Makes the character's small components available to template files by their class names:
// "VirtualJoystick_Position".
void RegisterPlayerComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
