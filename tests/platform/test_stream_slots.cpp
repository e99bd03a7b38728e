/*
 * Checks how a fixed number of sound slots is shared out. The parameterised test fills up to three
 * slots and asks which one a new sound may take: a free one first, then the oldest of the lowest
 * priority within a limit, or -1. The last test follows stream ids through takeover, reset and
 * vacating.
 */
#include "platform/stream_slots.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using sky::StreamSlots;

struct Taken {
    int priority;
    bool finished;
};

struct ChoiceCase {
    const char* name;
    std::vector<Taken> taken; // slots filled in order, oldest first
    // The highest priority that may still be pushed out; a slot above it is left alone.
    int maxVictimPriority;
    int expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class StreamSlotChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StreamSlotChoice, PicksFreeThenLowestOldest) {
    const ChoiceCase& c = GetParam();
    StreamSlots slots(3);
    std::vector<bool> finished(3, false);
    // Slots beyond the end of the list stay unoccupied, so two entries leave slot 2 free.
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
        slots.occupy(int(i), 1, c.taken[i].priority, false);
        finished[i] = c.taken[i].finished;
    }
    EXPECT_EQ(
        slots.choose(c.maxVictimPriority, [&](int slot) { return finished[std::size_t(slot)]; }),
        c.expected);
}

// With priorities 2, 1, 2 and a limit of 2, slot 1 goes because 1 is the lowest. With 2, 3, 2 and
// a limit of 1 nothing may go, hence -1. With 2, 3, 1 the same limit lets slot 2 go.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamSlotChoice,
    ::testing::Values(ChoiceCase{"EmptyTakesTheFirst", {}, 0, 0},
                      ChoiceCase{"FreeBeforeAnyVictim", {{0, false}, {0, false}}, 5, 2},
                      ChoiceCase{"FinishedCountsAsFree", {{0, false}, {9, true}, {0, false}}, 0, 1},
                      ChoiceCase{"OldestAmongEquals", {{1, false}, {1, false}, {1, false}}, 1, 0},
                      ChoiceCase{"LowestPriorityFirst", {{2, false}, {1, false}, {2, false}}, 2, 1},
                      ChoiceCase{
                          "NothingAboveTheLimit", {{2, false}, {3, false}, {2, false}}, 1, -1},
                      ChoiceCase{"LimitIsInclusive", {{2, false}, {3, false}, {1, false}}, 1, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(StreamSlots, StreamIdsAreNeverReusedSoStaleOnesFindNothing) {
    StreamSlots slots(1);
    const int first = slots.occupy(0, 7, 0, true);
    EXPECT_EQ(slots.slotOf(first), 0);
    EXPECT_EQ(slots.at(0).sound, 7);
    EXPECT_TRUE(slots.at(0).loop);
    const int second = slots.occupy(0, 8, 0, false);
    EXPECT_NE(second, first);
    EXPECT_EQ(slots.slotOf(first), -1) << "taken over";
    // Empties the slots as well as changing their number from 1 to 2.
    slots.reset(2);
    EXPECT_EQ(slots.slotOf(second), -1);
    EXPECT_EQ(slots.count(), 2);
    const int third = slots.occupy(1, 8, 0, false);
    EXPECT_GT(third, second) << "a reset keeps counting";
    slots.vacate(1);
    EXPECT_EQ(slots.slotOf(third), -1);
    // Both slots are empty by now, so this checks that an id of 0 does not match an empty slot.
    EXPECT_EQ(slots.slotOf(0), -1);
}

} // namespace
