/*
 * Keeps an object's place in the scene tree and its activation in step. m_activeSelf is the
 * object's own setting; m_activeInHierarchy also needs an active parent, and its changes travel
 * down the tree through the two propagate methods, started by setActive() and setParent().
 * Component hooks run on the spot and may change this same object, so flags are written before the
 * calls and checked again after them. The lookups by name walk the child lists.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/component.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <string>

namespace sky {

SceneObject::SceneObject(World& world, std::string name)
    : m_world(world), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (active == m_activeSelf || m_destroyed) {
        return;
    }
    m_activeSelf = active;
    const bool parentActive = !m_parent || m_parent->m_activeInHierarchy;
    // Under an inactive parent only the flag is kept; the parent's own activation picks it up
    // later.
    if (!parentActive) {
        return;
    }
    if (active) {
        propagateActivation();
    } else {
        propagateDeactivation();
    }
}

void SceneObject::propagateActivation() {
    // Raised before the hooks, so that an awake() calling setActive(false) has the last word; the
    // checks below then end the walk.
    m_activeInHierarchy = true;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (!m_activeInHierarchy) {
            return;
        }
        Component& c = *m_components[i];
        // awake() runs once in a component's life, for a disabled one too; the flag goes up first
        // so that a nested activation does not repeat it.
        if (!c.m_awoken) {
            c.m_awoken = true;
            c.awake();
        }
        if (c.m_enabled && !c.m_running && m_activeInHierarchy && !c.m_destroyed) {
            m_world.componentRunning(c);
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        SceneObject* child = m_children[i];
        if (!m_activeInHierarchy) {
            return;
        }
        if (child->m_activeSelf && !child->m_activeInHierarchy && !child->m_destroyed) {
            child->propagateActivation();
        }
    }
}

void SceneObject::propagateDeactivation() {
    m_activeInHierarchy = false;
    // Triggers hear the exit before this object's own hooks run, so a volume that counts
    // occupants is already up to date when they do.
    m_world.leaveCollision(*this);
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_running) {
            m_world.componentStopped(c);
        }
        // start() looks only at the object's activity, so a component that is not running can own
        // routines too. Reactivation does not bring them back.
        m_world.routines().stopAll(c);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        SceneObject* child = m_children[i];
        if (child->m_activeInHierarchy) {
            child->propagateDeactivation();
        }
    }
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    m_components.push_back(std::move(component));
    // On an active object awake() runs before the caller gets the reference back; on an inactive
    // one it waits for propagateActivation(), so the caller can set the component up first.
    if (m_activeInHierarchy && !m_destroyed) {
        c.m_awoken = true;
        c.awake();
        if (c.m_enabled && m_activeInHierarchy && !c.m_running) {
            m_world.componentRunning(c);
        }
    }
    return c;
}

void SceneObject::detachChild(SceneObject* child) {
    std::erase(m_children, child);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == m_parent || parent == this) {
        return;
    }
    // Read while m_parent is still the old one, since a world pose is composed through the parent.
    const Vec3 worldPosition = m_transform.position();
    const Quat worldRotation = m_transform.rotation();
    const Vec3 worldScale = m_transform.lossyScale();
    if (m_parent) {
        m_parent->detachChild(this);
    } else {
        std::erase(m_world.m_roots, this);
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->m_children.push_back(this);
    } else {
        m_world.m_roots.push_back(this);
    }
    m_transform.invalidate();
    if (keepWorldPose) {
        m_transform.setPosition(worldPosition);
        m_transform.setRotation(worldRotation);
        const Vec3 parentScale = m_parent ? m_parent->transform().lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives local scale 3.
        m_transform.setLocalScale(worldScale / parentScale);
    }
    const bool shouldBeActive =
        m_activeSelf && !m_destroyed && (!m_parent || m_parent->m_activeInHierarchy);
    if (shouldBeActive && !m_activeInHierarchy) {
        propagateActivation();
    } else if (!shouldBeActive && m_activeInHierarchy) {
        propagateDeactivation();
    }
}

// For "arm/hand" the first turn finds "arm" among the children and leaves "hand" for the second.
// Inactive children count, the first of equal names wins, and an empty path gives this object
// itself.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : current->m_children) {
            if (c->m_name == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::child(std::string_view path) const {
    if (SceneObject* found = findChild(path)) {
        return *found;
    }
    contentError("scene object \"" + m_name + "\" has no child \"" + std::string(path) + "\"");
}

// Depth first: a match below the first child wins over a second child of that name.
SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (SceneObject* c : m_children) {
        if (c->m_name == name) {
            return c;
        }
        if (SceneObject* found = c->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::missingComponent(const char* typeName) const {
    contentError("scene object \"" + m_name + "\" has no component " + typeName);
}

} // namespace sky
