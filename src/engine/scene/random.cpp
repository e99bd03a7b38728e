#include "engine/scene/random.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace sky {

namespace {

// The standard engine, counting its outputs; the distributions take a varying number of
// them, so calls alone would not say where the sequence stands.
class CountingEngine {
public:
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }

    explicit CountingEngine(std::uint64_t seed) { reseed(seed); }

    result_type operator()() {
        ++m_draws;
        return m_engine();
    }
    void reseed(std::uint64_t seed) {
        m_engine.seed(seed);
        m_seed = seed;
        m_draws = 0;
    }
    void skip(std::uint64_t draws) {
        m_engine.discard(draws);
        m_draws += draws;
    }
    std::uint64_t seed() const { return m_seed; }
    std::uint64_t draws() const { return m_draws; }

private:
    std::mt19937_64 m_engine;
    std::uint64_t m_seed = 0;
    std::uint64_t m_draws = 0;
};

CountingEngine& engine() {
    static CountingEngine e(
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return e;
}

} // namespace

void Random::seed(std::uint64_t seed) {
    engine().reseed(seed);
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

std::uint64_t Random::bits() {
    return engine()();
}

std::uint64_t Random::lastSeed() {
    return engine().seed();
}

std::uint64_t Random::drawsSinceSeed() {
    return engine().draws();
}

void Random::restore(std::uint64_t seed, std::uint64_t draws) {
    engine().reseed(seed);
    engine().skip(draws);
}

} // namespace sky
