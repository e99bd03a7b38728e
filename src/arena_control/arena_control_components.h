#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Binds the arena controller's and its on-screen helpers' component classes under their class
// names, for template files and `skylorn --list-components`.
void RegisterArenaControlComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
