/*
 * Defines the node that scenes are built from, together with the templates that find components by
 * type. A node owns its components but only points to its parent and children, which World owns.
 * World fills in the links and flags as a friend, while addComponent passes through the
 * non-template attach so that waking stays in one place. Lookups use dynamic_cast, so asking for a
 * base class finds components derived from it.
 */
#pragma once

#include "core/log.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sky {

class Component;
class World;

// A named node of the scene with a transform, children and components.
class SceneObject {
public:
    // Leaves the object unlinked and inactive in the hierarchy; World::createObject adds it to a
    // parent or to the roots and sets that state.
    SceneObject(World& world, std::string name);
    ~SceneObject();
    // Not copyable, because the transform, the components and the neighbours in the tree hold this
    // object's address.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return m_world; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    // The object's own setting, which can be true while activeInHierarchy is false because an
    // ancestor is off.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    // True from World::destroy until the object is deleted later; a delayed destroy leaves it
    // false until the delay has passed.
    bool destroyed() const { return m_destroyed; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    SceneObject* parent() const { return m_parent; }
    // The live list: creating, re-parenting or deleting a child changes it, so a loop whose body
    // may do so should walk by index or over a copy.
    const std::vector<SceneObject*>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    // An index out of range throws std::out_of_range.
    SceneObject& childAt(std::size_t index) const { return *m_children.at(index); }
    // Keeps the world position unless told otherwise; nullptr moves it to the scene root.
    void setParent(SceneObject* parent, bool keepWorldPose = true);

    // Child lookup by path ("joint_base/joint_middle"); findChild returns nullptr when absent,
    // child() treats a missing name as a content error.
    SceneObject* findChild(std::string_view path) const;
    SceneObject& child(std::string_view path) const;
    SceneObject* findDescendant(std::string_view name) const;

    // On an active object awake and onEnable run before this returns, so whatever they need must
    // come through the constructor arguments.
    template <class T, class... Args> T& addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> T& component() const; // content error when absent
    // Tries this object first, then its children depth first. Only the object's active state
    // counts; a disabled component is still found.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    // Appends to out without clearing it.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    friend class Component;

    Component& attach(std::unique_ptr<Component> component);
    void propagateActivation();
    void propagateDeactivation();
    void detachChild(SceneObject* child);
    [[noreturn]] void missingComponent(const char* typeName) const;

    World& m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // Stored rather than worked out on each read, so changes to the parent or to m_activeSelf have
    // to be propagated.
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
    Transform m_transform;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    // Held by pointer, so a component keeps its address when the list grows.
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T, class... Args> T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, after which owned is empty.
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : m_components) {
        if (auto* found = dynamic_cast<T*>(c.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T> T& SceneObject::component() const {
    if (T* found = getComponent<T>()) {
        return *found;
    }
    missingComponent(typeid(T).name());
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    // Nothing below an inactive object is active, so the whole branch can be left out.
    if (!includeInactive && !m_activeInHierarchy) {
        return nullptr;
    }
    if (T* found = getComponent<T>()) {
        return found;
    }
    for (const SceneObject* c : m_children) {
        if (T* found = c->getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return;
    }
    for (const auto& c : m_components) {
        if (auto* found = dynamic_cast<T*>(c.get())) {
            out.push_back(found);
        }
    }
    for (const SceneObject* c : m_children) {
        c->getComponentsInChildren(out, includeInactive);
    }
}

} // namespace sky
