#pragma once

#include <functional>
#include <string>

namespace sky {

class SceneObject;

// A recipe for an object tree: the builder fills an inactive root with children and
// components; World::instantiate places the result and activates it.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    bool active = true; // the root's active-self flag once built
};

} // namespace sky
