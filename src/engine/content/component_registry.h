#pragma once

#include "engine/content/properties.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sky {

class Component;
class SceneObject;

// The game's components by the names scene data uses for them ("bulletCollider"). The game
// fills it at start-up, before templates are loaded; a factory adds its component to the
// object, sets it up from the properties written beside the name and returns it.
class ComponentRegistry {
public:
    using Factory = std::function<Component&(SceneObject& object, const Properties& properties)>;

    // Each name once: a second registration is a bug.
    void add(std::string name, Factory factory);
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    const Factory* find(std::string_view name) const;
    std::size_t size() const { return m_factories.size(); }

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

} // namespace sky
