/*
 * Fills, clears and finds slots in a fixed-size table, numbering streams and their start order
 * from counters that neither vacate() nor reset() rewinds.
 */
#include "platform/stream_slots.h"

namespace sky {

StreamSlots::StreamSlots(int count) : m_slots(std::size_t(count > 0 ? count : 0)) {}

int StreamSlots::occupy(int slot, int sound, int priority, bool loop) {
    const int stream = m_nextStream++;
    m_slots[std::size_t(slot)] = Slot{stream, sound, priority, loop, m_nextOrder++};
    return stream;
}

void StreamSlots::vacate(int slot) {
    m_slots[std::size_t(slot)] = Slot{};
}

void StreamSlots::reset(int count) {
    m_slots.assign(std::size_t(count > 0 ? count : 0), Slot{});
}

int StreamSlots::slotOf(int stream) const {
    // Free slots hold stream 0, so a search for 0 would match one.
    if (stream <= 0) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        if (m_slots[std::size_t(i)].stream == stream) {
            return i;
        }
    }
    return -1;
}

} // namespace sky
