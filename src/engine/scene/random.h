#pragma once

#include <cstdint>

namespace sky {

// The one random source of the process; seeded from the clock, or by --seed and tests.
// It counts what it hands out since the last seed, so that its state is two numbers: a
// replay puts it back with restore(seed, draws).
class Random {
public:
    static void seed(std::uint64_t seed);
    static int range(int min, int max);       // [min, max); min == max gives min
    static float range(float min, float max); // [min, max]
    static float value();                     // [0, 1]
    static std::uint64_t bits();              // 64 random bits

    static std::uint64_t lastSeed();
    static std::uint64_t drawsSinceSeed(); // the engine's outputs, not the calls above
    static void restore(std::uint64_t seed, std::uint64_t draws);
};

} // namespace sky
