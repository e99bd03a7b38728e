#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// The process's one registry: the engine's component classes and every class the game binds,
// filled on the first call (the app makes it before the first scene loads) and only read
// after. Each folder binds its classes in its *_components.cpp.
const sky::ComponentRegistry& GameComponents();

} // namespace skylorn
