#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace sky {
class World;
}

namespace skylorn {

class InGame_Navigation;

// Watches the arena's rounds from outside and describes each one that ends: stage,
// character, mode, seed, score, cores left by destroyed robots, robots destroyed by type, the
// robot type whose shot was fatal, the round's seconds of game time and its frames up to the
// fatal hit. A round is described once its result is in the store (at its game over), so
// the description and the store agree.
class RoundLog {
public:
    explicit RoundLog(std::uint64_t seed) : m_seed(seed) {}

    // After every frame; true when a round was described in it (see last()).
    bool afterFrame(sky::World& world);
    // When the run ends: a round still in its abduction has its result stored now, and is
    // described; true then.
    bool endOfRun(sky::World& world);
    const nlohmann::json& last() const { return m_last; }
    int rounds() const { return m_rounds; }

private:
    void begin(sky::World& world);
    void describe(const InGame_Navigation& nav);

    std::uint64_t m_seed;
    bool m_running = false;
    bool m_wasOver = true;
    bool m_awaitingResult = false; // caught, the game over still to come
    std::array<int, 11> m_statistics{};
    double m_startTime = 0.0;
    double m_seconds = 0.0;
    int m_frames = 0;
    int m_rounds = 0;
    nlohmann::json m_last;
};

} // namespace skylorn
