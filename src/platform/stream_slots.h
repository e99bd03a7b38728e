#pragma once

#include <cstdint>
#include <vector>

namespace sky {

// The fixed set of streams (the mixer's voices) a sound player owns, and who may take one when
// all are busy. Stream ids grow without reuse, so an id whose stream was taken over or has
// finished stays harmless.
class StreamSlots {
public:
    struct Slot {
        int stream = 0; // 0: free
        int sound = 0;
        int priority = 0;
        bool loop = false;
        std::uint64_t order = 0; // when it started; lower is older
    };

    explicit StreamSlots(int count = 0);

    int count() const { return int(m_slots.size()); }
    const Slot& at(int slot) const { return m_slots[std::size_t(slot)]; }

    // The slot a new play goes to: a free one (one the `finished` test says is done counts as
    // free), else the lowest priority not above `maxVictimPriority`, the oldest among equals.
    // -1 when none may be taken.
    template <class Finished> int choose(int maxVictimPriority, const Finished& finished);
    // Puts a new stream in the slot and returns its id.
    int occupy(int slot, int sound, int priority, bool loop);
    void vacate(int slot);
    // Every stream stops; ids go on growing, so old ones stay harmless.
    void reset(int count);
    int slotOf(int stream) const; // -1 when that stream no longer holds a slot

private:
    std::vector<Slot> m_slots;
    int m_nextStream = 1;
    std::uint64_t m_nextOrder = 1;
};

template <class Finished> int StreamSlots::choose(int maxVictimPriority, const Finished& finished) {
    int victim = -1;
    for (int i = 0; i < count(); ++i) {
        Slot& slot = m_slots[std::size_t(i)];
        if (slot.stream != 0 && finished(i)) {
            slot = Slot{};
        }
        if (slot.stream == 0) {
            return i;
        }
        if (slot.priority > maxVictimPriority) {
            continue;
        }
        const Slot* best = victim < 0 ? nullptr : &m_slots[std::size_t(victim)];
        if (!best || slot.priority < best->priority ||
            (slot.priority == best->priority && slot.order < best->order)) {
            victim = i;
        }
    }
    return victim;
}

} // namespace sky
