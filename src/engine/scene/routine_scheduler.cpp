/*
 * Keeps started coroutines in a table of reusable slots and drives them by the frame clock.
 * start() takes over a routine and runs it at once to its first suspension; later steps come from
 * resumeDue(), which asks isDue() about the suspended ones. Both go through resume(), and
 * release() destroys a routine that has ended or been stopped. m_slots may grow while a routine
 * runs, so a slot is reached by index again after each resume.
 */
#include "engine/scene/routine_scheduler.h"

#include "core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace sky {

namespace {

// An id carries its slot in the low bits and a never-repeating serial above them.
constexpr unsigned kIndexBits = 24;
// The first routine, serial 1 in slot 0, gets id 16777216; if serial 5 later reuses slot 0, its id
// is 83886080, so the old handle no longer matches.
constexpr std::uint64_t kIndexMask = (std::uint64_t(1) << kIndexBits) - 1;

} // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : m_slots) {
        if (slot.handle) {
            slot.handle.destroy();
        }
    }
}

std::uint64_t RoutineScheduler::frame() const {
    return m_time.frameCount;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) {
        logError("startRoutine was given no routine");
        return {};
    }
    if (!owner.sceneObject().activeInHierarchy()) {
        logError("routine couldn't be started because the object is inactive");
        return {};
    }
    std::size_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = m_slots.size();
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.handle = routine.release();
    slot.owner = &owner;
    slot.id = (m_nextId++ << kIndexBits) | index;
    slot.name.assign(name);
    slot.running = false;
    slot.stopped = false;
    // Set before the first resume: a timed wait reads the clock through this pointer to work out
    // its deadline.
    slot.handle.promise().scheduler = this;
    ++m_live;
    ++owner.m_liveRoutines;
    // Copied out first, since the routine may end during resume(), which zeroes slot.id, or start
    // others and move the slots.
    const RoutineHandle handle{slot.id};
    resume(index);
    return handle;
}

std::size_t RoutineScheduler::findSlot(std::uint64_t id) const {
    const std::size_t index = std::size_t(id & kIndexMask);
    // Free slots hold id 0, so a null handle has to be refused before it matches one.
    if (id == 0 || index >= m_slots.size() || m_slots[index].id != id) {
        return m_slots.size();
    }
    return index;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    const std::size_t index = findSlot(handle.id);
    return index < m_slots.size() && !m_slots[index].stopped;
}

bool RoutineScheduler::isFinished(std::uint64_t id) const {
    return !running(RoutineHandle{id});
}

void RoutineScheduler::stop(RoutineHandle handle) {
    const std::size_t index = findSlot(handle.id);
    if (index == m_slots.size()) {
        return;
    }
    Slot& slot = m_slots[index];
    // The owner's count drops here, once; release() leaves it alone for stopped slots. A routine
    // that stops itself is still executing and cannot be destroyed yet, so resume() releases it
    // once it suspends.
    if (!slot.stopped) {
        slot.stopped = true;
        --slot.owner->m_liveRoutines;
    }
    if (!slot.running) {
        release(index);
    }
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
    if (owner.m_liveRoutines == 0) {
        return;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (slot.handle && slot.owner == &owner && !slot.stopped && slot.name == name) {
            stop(RoutineHandle{slot.id});
        }
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (owner.m_liveRoutines == 0) {
        return;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (slot.handle && slot.owner == &owner && !slot.stopped) {
            stop(RoutineHandle{slot.id});
        }
    }
}

bool RoutineScheduler::isDue(const Slot& slot) const {
    const Routine::promise_type& p = slot.handle.promise();
    // One step per frame: a routine that suspended in frame 10 is not due before frame 11,
    // whatever it waits for.
    if (m_time.frameCount <= p.yieldFrame) {
        return false;
    }
    switch (p.waitKind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        // The first paused frame still reads the delta of the frame before it.
        return m_time.timeScale > 0.0f && m_time.preciseTime + Time::kDueTolerance >= p.waitUntil;
    case WaitKind::RealSeconds:
        return m_time.preciseUnscaledTime + Time::kDueTolerance >= p.waitUntil;
    case WaitKind::Routine:
        // Stopped counts as finished. A waiter in a higher slot than the awaited routine can go on
        // in the same pass, one in a lower slot only next frame.
        return isFinished(p.waitFor);
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    // Slots added during the pass lie beyond count; a routine started in a reused slot is held
    // back by its yieldFrame.
    const std::size_t count = m_slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = m_slots[i];
        if (slot.handle && !slot.stopped && !slot.running && isDue(slot)) {
            resume(i);
        }
    }
}

void RoutineScheduler::resume(std::size_t index) {
    m_slots[index].running = true;
    Routine::Handle handle = m_slots[index].handle; // libc++ 13 resumes through a non-const handle
    handle.promise().yieldFrame = m_time.frameCount;
    handle.resume();
    // The routine may have started others, so the slot is found again by index.
    Slot& slot = m_slots[index];
    slot.running = false;
    if (slot.stopped || handle.done()) {
        release(index);
    }
}

void RoutineScheduler::release(std::size_t index) {
    Slot& slot = m_slots[index];
    if (!slot.handle) {
        return;
    }
    if (!slot.stopped) { // it ended by itself
        --slot.owner->m_liveRoutines;
    }
    slot.handle.destroy();
    slot.handle = {};
    slot.owner = nullptr;
    slot.id = 0;
    slot.stopped = false;
    --m_live;
    m_freeSlots.push_back(index);
}

} // namespace sky
