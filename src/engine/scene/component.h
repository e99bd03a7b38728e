#pragma once

#include "engine/scene/routine.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

class Collider;
class Input;
class SceneObject;
class Transform;
class World;
struct Time;

// Base of every behaviour that sits on a scene object. The world calls the hooks in the
// order of the runtime contract; a component runs only while enabled and its object is
// active in the hierarchy. docs/runtime.md walks through that order.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *m_object; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    Input& input() const;

    int instanceId() const { return m_instanceId; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Timed routines owned by this component.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view name, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Method timers by name; the names must be registered first.
    void registerMethod(std::string name, std::function<void()> method);
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;
    bool callMethod(std::string_view method);

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Left as they are, these do nothing: the world then stops calling them.
    virtual void update() { m_updates = false; }
    virtual void lateUpdate() { m_lateUpdates = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Engine components (colliders, renderers, clip players) hear about activation here,
    // before and independently of the overridable hooks.
    virtual void engineEnabled() {}
    virtual void engineDisabled() {}

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    SceneObject* m_object = nullptr;
    int m_instanceId = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_running = false; // OnEnable has run and OnDisable not since
    bool m_updates = true;  // until the hooks turn out not to be overridden
    bool m_lateUpdates = true;
    // Its places in the world's update and late-update lists while running.
    std::size_t m_updateSlot = 0;
    std::size_t m_lateUpdateSlot = 0;
    bool m_startQueued = false;
    bool m_destroyed = false;
    // Its routines neither ended nor stopped, so that deactivating a component with none (a
    // shot, an effect) need not look through every routine of the world.
    std::size_t m_liveRoutines = 0;
    std::vector<std::pair<std::string, std::function<void()>>> m_methods;
};

} // namespace sky

#include "engine/scene/scene_object.h"

namespace sky {

template <class T> T* Component::getComponent() const {
    return m_object->getComponent<T>();
}

} // namespace sky
