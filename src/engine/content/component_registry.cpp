/*
 * Turns a component's scene data into a function that can set up many objects, and keeps the bound
 * types by name. `read` gathers a setter for each key present, tries them on a spare component if
 * there are checks, and returns them with the step that adds the component.
 */
#include "engine/content/component_registry.h"

#include "engine/content/engine_components.h"
#include "engine/scene/component.h"

#include <cassert>

namespace sky {

ComponentType::Attach ComponentType::read(JsonFields& fields, const ContentContext& context) const {
    std::vector<Setter> setters;
    for (const Field& field : m_fields) {
        // An empty setter means the key was absent, so the class keeps its own default.
        if (Setter set = field.read(fields, context)) {
            setters.push_back(std::move(set));
        }
    }
    if (!m_checks.empty()) {
        const std::unique_ptr<Component> configured = m_make();
        for (const Setter& set : setters) {
            set(*configured);
        }
        for (const auto& check : m_checks) {
            if (const std::string problem = check(*configured); !problem.empty()) {
                fields.fail(problem);
            }
        }
    }
    // The add function and the setters are held by value, so the result doesn't refer back to this
    // type or to `fields`.
    return [add = m_add, setters = std::move(setters)](SceneObject& object) -> Component& {
        Component& component = add(object);
        for (const Setter& set : setters) {
            set(component);
        }
        return component;
    };
}

ComponentRegistry::ComponentRegistry() {
    bindEngineComponents(*this);
}

ComponentType& ComponentRegistry::add(ComponentType type) {
    // Each type has its own allocation, so the pointers in `m_byName` and the references held by
    // bindings survive growth of the vector.
    m_types.push_back(std::make_unique<ComponentType>(std::move(type)));
    ComponentType& added = *m_types.back();
    [[maybe_unused]] const bool fresh = m_byName.emplace(added.name(), &added).second;
    assert(fresh);
    return added;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

std::string ComponentRegistry::listing() const {
    std::string out = "Every component in a template has \"type\", one of the names below, and "
                      "may have \"enabled\" (default true).\n";
    for (const auto& type : m_types) {
        out += type->name() + "\n";
        if (type->fields().empty()) {
            out += "  (no settings)\n";
            continue;
        }
        const std::unique_ptr<Component> fresh = type->makeFresh();
        for (const ComponentType::Field& field : type->fields()) {
            out += "  " + field.key + ": " + field.type + ", default " + field.defaultText(*fresh) +
                   "\n";
        }
    }
    return out;
}

} // namespace sky
