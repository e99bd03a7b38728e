#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Binds the arena round's component classes under their class names, for template files and
// `skylorn --list-components`.
void RegisterArenaComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
