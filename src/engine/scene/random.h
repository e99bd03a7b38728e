#pragma once

#include <cstdint>

namespace sky {

// The one random source of the process; seeded from the clock, or by --seed and tests.
class Random {
public:
    static void seed(std::uint64_t seed);
    static int range(int min, int max);       // [min, max); min == max gives min
    static float range(float min, float max); // [min, max]
    static float value();                     // [0, 1]
};

} // namespace sky
