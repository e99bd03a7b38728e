/*
 * Declares the function that binds the menu components to a registry.
 */
#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

void RegisterMenusComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
