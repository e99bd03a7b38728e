#pragma once

#include "core/coroutine.h"
#include <cstddef>
#include <cstdint>

namespace sky {

class RoutineScheduler;

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { NextFrame, ScaledSeconds, RealSeconds, Routine };

// The return type of a timed routine: `Routine Blink() { co_await wait(0.35f); ... }`.
// It owns the coroutine until Component::startRoutine hands it to the scheduler.
class Routine {
public:
    struct promise_type {
        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from a pool so that starting routines in a steady frame allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        RoutineScheduler* scheduler = nullptr;
        WaitKind waitKind = WaitKind::NextFrame;
        double waitUntil = 0.0;
        std::uint64_t waitFor = 0; // routine id awaited
        std::uint64_t yieldFrame = 0;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    bool valid() const { return bool(m_handle); }

private:
    Handle m_handle;
};

// A started routine, by id; stays safe to hold after the routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    std::uint64_t routineId;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace detail

// Resume once this many seconds of game (scaled) time have passed; t <= 0 means next frame.
inline detail::WaitAwaiter wait(float seconds) {
    return {WaitKind::ScaledSeconds, double(seconds), 0};
}
// The same on real (unscaled) time: runs on while the game is paused.
inline detail::WaitAwaiter waitReal(float seconds) {
    return {WaitKind::RealSeconds, double(seconds), 0};
}
inline detail::WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0.0, 0};
}
// Resume when another started routine has finished (at once if it already has).
inline detail::WaitAwaiter waitFor(RoutineHandle other) {
    return {WaitKind::Routine, 0.0, other.id};
}
inline detail::WaitAwaiter operator co_await(RoutineHandle other) {
    return waitFor(other);
}

} // namespace sky
