#pragma once

#include <cstddef>
#include <cstdint>

namespace sky {

// Looks at up to `perFrame` entries from `cursor` on and removes those not used for
// `keepFrames` frames, so freeing stale uploads is spread over many frames. `remove(i)` must
// move the last entry into slot i, as the caches do.
template <class Entries, class Remove>
void sweepStale(const Entries& entries, std::size_t& cursor, std::uint64_t frame,
                std::size_t perFrame, std::uint64_t keepFrames, Remove remove) {
    for (std::size_t i = 0; i < perFrame && !entries.empty(); ++i) {
        cursor %= entries.size();
        if (entries[cursor].lastUsed + keepFrames < frame) {
            remove(cursor);
        } else {
            ++cursor;
        }
    }
}

} // namespace sky
