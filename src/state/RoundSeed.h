#pragma once

#include "platform/app_display.h"

#include <cstdint>

namespace skylorn {

// Where a round's random draws start. A daily round's come from the day and the stage, so
// every player meets the same round that day whatever their progress; any other round's
// carry on the process's own sequence through a fresh seed, so that where a round's draws
// stand is two small numbers, its seed and the draws since.
class RoundSeed {
public:
    // The arena's set-up (the character rotation) and each round in it draw from their own
    // seed, so that a daily round's robots do not depend on how many characters a player has.
    enum Part { kArena = 0, kRound = 1 };

    RoundSeed() = delete;

    // The daily seed of that ISO day, stage (0..2) and part.
    static std::uint64_t ForDay(sky::LocalDate day, int stage, Part part);
    // Seeds the random source for what comes, in the mode and stage DataHolder holds.
    static void Apply(const sky::AppDisplay& display, Part part);
};

} // namespace skylorn
