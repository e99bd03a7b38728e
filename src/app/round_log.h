#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace sky {
class World;
}

namespace skylorn {

// Watches the arena's rounds from outside and describes each one that ends: stage,
// character, mode, seed, score, cores left by destroyed robots, robots destroyed by type, the
// robot type whose shot was fatal, the round's seconds of game time and its frames.
class RoundLog {
public:
    explicit RoundLog(std::uint64_t seed) : m_seed(seed) {}

    // After every frame; true when a round ended in it (see last()).
    bool afterFrame(sky::World& world);
    const nlohmann::json& last() const { return m_last; }
    int rounds() const { return m_rounds; }

private:
    void begin(sky::World& world);

    std::uint64_t m_seed;
    bool m_running = false;
    bool m_wasOver = true;
    std::array<int, 11> m_statistics{};
    double m_startTime = 0.0;
    int m_frames = 0;
    int m_rounds = 0;
    nlohmann::json m_last;
};

} // namespace skylorn
