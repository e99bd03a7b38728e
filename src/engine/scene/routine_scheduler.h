#pragma once

#include "engine/scene/routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Component;
struct Time;

// Runs the timed routines of every component: resumes them once a frame when what they
// wait for has come, and destroys them when they end or are stopped.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine, std::string_view name = {});
    void stop(RoutineHandle handle);
    void stopNamed(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool running(RoutineHandle handle) const;
    std::size_t runningCount() const { return m_live; }

    // Step 4 of the frame: resume every routine whose wait is over.
    void resumeDue();

    const Time& time() const { return m_time; }
    std::uint64_t frame() const;

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        std::string name;
        bool running = false; // inside resume(): destruction waits until it suspends
        bool stopped = false;
    };

    bool isDue(const Slot& slot) const;
    bool isFinished(std::uint64_t id) const;
    void resume(std::size_t index);
    void release(std::size_t index);
    std::size_t findSlot(std::uint64_t id) const;

    const Time& m_time;
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_freeSlots;
    std::uint64_t m_nextId = 1;
    std::size_t m_live = 0;
};

} // namespace sky
