/*
 * Turns one component's entry in scene data into deferred steps, and keeps the table of bound
 * classes. Reading touches no scene object: values are parsed once into setters, which the
 * returned add step replays on each object it is given, while references become linkers to run
 * later against a root. The registry owns the types and indexes them by name and by class; the
 * listing walks those same types.
 */
#include "engine/content/component_registry.h"

#include "engine/content/engine_components.h"
#include "engine/scene/component.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace sky {

ComponentType::Reading ComponentType::read(JsonFields& fields,
                                           const ContentContext& context) const {
    std::vector<Setter> setters;
    std::vector<Linker> linkers;
    for (const Field& field : m_fields) {
        // A field without a value reader is a reference. Either kind gives an empty function for
        // an absent key, so the class's own default stays.
        if (!field.read) {
            if (Linker link = field.link(fields, context)) {
                linkers.push_back(std::move(link));
            }
        } else if (Setter set = field.read(fields, context)) {
            setters.push_back(std::move(set));
        }
    }
    // Checks run on a throwaway component that has its values but no linked references.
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
    Reading reading;
    // Moves the setters away, so it has to follow the checks that use them.
    reading.add = [add = m_add, setters = std::move(setters)](SceneObject& object) -> Component& {
        Component& component = add(object);
        for (const Setter& set : setters) {
            set(component);
        }
        return component;
    };
    if (!linkers.empty()) {
        reading.link = [linkers = std::move(linkers)](Component& component, SceneObject& root) {
            for (const Linker& link : linkers) {
                link(component, root);
            }
        };
    }
    return reading;
}

ComponentRegistry::ComponentRegistry() {
    bindEngineComponents(*this);
}

ComponentType& ComponentRegistry::add(ComponentType type) {
    // Held by pointer, so the addresses in both maps and in a binding survive the vector's growth.
    m_types.push_back(std::make_unique<ComponentType>(std::move(type)));
    ComponentType& added = *m_types.back();
    [[maybe_unused]] const bool fresh = m_byName.emplace(added.name(), &added).second;
    assert(fresh);
    // A class bound under two names keeps its first one here, as emplace never replaces an entry.
    m_byClass.emplace(added.boundClass(), &added);
    return added;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

std::string ComponentRegistry::nameOf(const std::type_info& boundClass) const {
    if (const auto it = m_byClass.find(boundClass); it != m_byClass.end()) {
        return it->second->name();
    }
    int status = 0;
    // The demangled text is allocated with malloc, hence free as the deleter; a non-zero status
    // falls back to the raw name.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(boundClass.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : boundClass.name();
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
            // An exact length of 5 adds ", 5 entries"; 0 adds nothing.
            const std::string kind =
                field.type + (field.refersTo ? ", " + nameOf(*field.refersTo) : "") +
                (field.entries ? ", " + std::to_string(field.entries) + " entries" : "");
            const std::string fallback =
                field.required ? "required" : "default " + field.defaultText(*fresh);
            out += "  " + field.key + ": " + kind + ", " + fallback + "\n";
        }
    }
    return out;
}

} // namespace sky
