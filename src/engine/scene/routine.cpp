#include "engine/scene/routine.h"

#include "core/log.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/time.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace sky {

namespace {

// Free lists of coroutine frames in 64-byte size classes; frames larger than the biggest
// class go to the global heap. An empty class gets a slab as large as all its blocks so far,
// as a vector doubles its capacity: a count of live routines that keeps reaching new peaks
// (a routine that starts its successor before it ends) allocates ever more rarely.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;
    // Enough for the few routines of one kind the robots of a round keep alive at once, so
    // that the rare frame where they all coincide does not grow the class.
    static constexpr std::size_t kFirstSlabBlocks = 32;

    void* take(std::size_t size) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls >= kClasses) {
            return ::operator new(size);
        }
        if (!m_free[cls]) {
            grow(cls);
        }
        FreeBlock* block = m_free[cls];
        m_free[cls] = block->next;
        return block;
    }

    void give(void* p, std::size_t size) noexcept {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        auto* block = static_cast<FreeBlock*>(p);
        block->next = m_free[cls];
        m_free[cls] = block;
    }

    ~FramePool() {
        while (m_slabs) {
            Slab* next = m_slabs->next;
            ::operator delete(m_slabs);
            m_slabs = next;
        }
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // Heads a slab; its blocks start a granule in, which keeps the heap's alignment.
    struct Slab {
        Slab* next;
    };

    void grow(std::size_t cls) {
        const std::size_t blocks = std::max(m_blocks[cls], kFirstSlabBlocks);
        const std::size_t blockSize = cls * kGranule;
        void* memory = ::operator new(kGranule + blocks * blockSize);
        m_slabs = new (memory) Slab{m_slabs};
        std::byte* first = static_cast<std::byte*>(memory) + kGranule;
        for (std::size_t i = 0; i < blocks; ++i) {
            give(first + i * blockSize, blockSize);
        }
        m_blocks[cls] += blocks;
    }

    std::array<FreeBlock*, kClasses> m_free{};
    std::array<std::size_t, kClasses> m_blocks{};
    Slab* m_slabs = nullptr;
};

FramePool& framePool() {
    static FramePool pool;
    return pool;
}

} // namespace

Routine Routine::promise_type::get_return_object() {
    return Routine(Handle::from_promise(*this));
}

void Routine::promise_type::unhandled_exception() noexcept {
    logError("a timed routine threw an exception");
    std::abort();
}

void* Routine::promise_type::operator new(std::size_t size) {
    return framePool().take(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    framePool().give(p, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    Routine::promise_type& p = h.promise();
    p.waitKind = kind;
    p.waitFor = routineId;
    if (p.scheduler) {
        const Time& t = p.scheduler->time();
        p.yieldFrame = p.scheduler->frame();
        if (kind == WaitKind::ScaledSeconds) {
            p.waitUntil = t.preciseTime + seconds;
        } else if (kind == WaitKind::RealSeconds) {
            p.waitUntil = t.preciseUnscaledTime + seconds;
        }
        if (seconds <= 0.0 && kind != WaitKind::Routine) {
            p.waitKind = WaitKind::NextFrame;
        }
    }
}

} // namespace detail

} // namespace sky
