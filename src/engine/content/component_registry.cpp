#include "engine/content/component_registry.h"

#include <cassert>

namespace sky {

void ComponentRegistry::add(std::string name, Factory factory) {
    assert(factory);
    [[maybe_unused]] const bool added =
        m_factories.emplace(std::move(name), std::move(factory)).second;
    assert(added);
}

const ComponentRegistry::Factory* ComponentRegistry::find(std::string_view name) const {
    const auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : &it->second;
}

} // namespace sky
