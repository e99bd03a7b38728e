#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Binds the character's component classes under their class names, for template files and
// `skylorn --list-components`.
void RegisterPlayerComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
