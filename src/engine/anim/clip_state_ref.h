#pragma once

#include "engine/anim/clip_state.h"

#include <cassert>
#include <cstdint>

namespace sky {

// A queued duplicate state, which the player reclaims once it finishes; the reference then
// turns invalid, and using it is a bug.
class ClipStateRef {
public:
    ClipStateRef() = default;

    bool valid() const { return m_state && m_state->m_inUse && m_state->m_serial == m_serial; }
    explicit operator bool() const { return valid(); }
    ClipState* get() const { return valid() ? m_state : nullptr; }
    ClipState& operator*() const {
        assert(valid());
        return *m_state;
    }
    ClipState* operator->() const {
        assert(valid());
        return m_state;
    }

private:
    friend class ClipPlayer;
    ClipStateRef(ClipState& state, std::uint64_t serial) : m_state(&state), m_serial(serial) {}

    ClipState* m_state = nullptr;
    std::uint64_t m_serial = 0;
};

} // namespace sky
