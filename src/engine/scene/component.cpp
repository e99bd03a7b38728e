/*
 * Gives behaviours their access to the world and keeps their enabled state, routines and named
 * method timers. Most calls are forwarded with the component itself as the owner, routines to the
 * world's scheduler and timers to the world. Only the enabled flag and the table of registered
 * methods are kept here. Nearly everything goes through m_object, so it must be set before these
 * calls are made.
 */
#include "engine/scene/component.h"

#include "core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace sky {

namespace {

int g_nextInstanceId = 1;

} // namespace

Component::Component() : m_instanceId(g_nextInstanceId++) {}

Component::~Component() = default;

// m_object is still null while a component is being constructed, so constructors must not call
// this or the accessors built on it.
Transform& Component::transform() const {
    return m_object->transform();
}
World& Component::world() const {
    return m_object->world();
}
const Time& Component::time() const {
    return world().time();
}
Input& Component::input() const {
    return world().input();
}

void Component::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    // The flag is stored before the world is told, so code reached from that call already reads
    // the new value. Without an active object, the flag is all that changes.
    m_enabled = enabled;
    if (!m_object || !m_object->activeInHierarchy() || m_destroyed) {
        return;
    }
    // m_running keeps a component that already runs from being announced again, and one that does
    // not run from being stopped.
    if (enabled && !m_running) {
        world().componentRunning(*this);
    } else if (!enabled && m_running) {
        world().componentStopped(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view name, Routine routine) {
    return world().routines().start(*this, std::move(routine), name);
}

void Component::stopRoutine(RoutineHandle handle) {
    // Only a null handle is reported; the scheduler silently ignores one whose routine has already
    // ended.
    if (!handle) {
        logError("stopRoutine was given a null routine");
        return;
    }
    world().routines().stop(handle);
}

void Component::stopRoutine(std::string_view name) {
    world().routines().stopNamed(*this, name);
}

void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

void Component::registerMethod(std::string name, std::function<void()> method) {
    // Names stay unique: registering one again replaces its function in place.
    for (auto& [existing, fn] : m_methods) {
        if (existing == name) {
            fn = std::move(method);
            return;
        }
    }
    m_methods.emplace_back(std::move(name), std::move(method));
}

void Component::invoke(std::string_view method, float delay) {
    world().addTimer(*this, method, delay, 0.0f, false);
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    // Only tiny positive rates are refused. A rate of 0.5 repeats, while 0 or less goes on to
    // addTimer with the repeat flag false.
    if (rate > 0.0f && rate <= 0.00001f) {
        logError("invokeRepeating: a rate of " + std::to_string(rate) + " is too small");
        return;
    }
    world().addTimer(*this, method, delay, rate, rate > 0.0f);
}

void Component::cancelInvoke() {
    world().cancelTimers(*this, {}, true);
}

void Component::cancelInvoke(std::string_view method) {
    world().cancelTimers(*this, method, false);
}

bool Component::isInvoking(std::string_view method) const {
    return world().hasTimer(*this, method, false);
}

bool Component::isInvoking() const {
    return world().hasTimer(*this, {}, true);
}

// An unregistered name is only noticed here, where it is logged and answered with false; invoke
// does not check it.
bool Component::callMethod(std::string_view method) {
    for (auto& [name, fn] : m_methods) {
        if (name == method) {
            fn();
            return true;
        }
    }
    logError("method \"" + std::string(method) + "\" is not registered on \"" + m_object->name() +
             "\"");
    return false;
}

} // namespace sky
