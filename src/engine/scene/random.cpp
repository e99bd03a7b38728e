#include "engine/scene/random.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace sky {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e(
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return e;
}

} // namespace

void Random::seed(std::uint64_t seed) {
    engine().seed(seed);
}

int Random::range(int min, int max) {
    if (min == max) {
        return min;
    }
    // The second argument stays the excluded bound even when the two are swapped.
    if (min < max) {
        return std::uniform_int_distribution<int>(min, max - 1)(engine());
    }
    return std::uniform_int_distribution<int>(max + 1, min)(engine());
}

float Random::range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Rounding can carry min + (max - min) * 1 just past max.
    return std::min(min + (max - min) * value(), max);
}

float Random::value() {
    // 24 bits give every float step in [0, 1], both ends included.
    constexpr std::uint64_t kSteps = (1u << 24);
    const std::uint64_t r = engine()() % (kSteps + 1);
    return float(r) / float(kSteps);
}

} // namespace sky
