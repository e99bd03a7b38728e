#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Binds the on-screen helpers' component classes under their class names, for template files
// and `skylorn --list-components`.
void RegisterHudComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
