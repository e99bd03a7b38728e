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
    // `roundsBefore`: rounds of the run already told, so a replay numbers its round as the
    // run did.
    explicit RoundLog(std::uint64_t seed, int roundsBefore = 0)
        : m_seed(seed), m_rounds(roundsBefore) {}

    // Before every frame: an arena loaded at the end of a frame has not played in it.
    void beforeFrame(sky::World& world);
    // After every frame; true when a round was described in it (see last()).
    bool afterFrame(sky::World& world);
    // When the run ends: a round still in its abduction has its result stored now, and is
    // described; true then.
    bool endOfRun(sky::World& world);
    const nlohmann::json& last() const { return m_last; }
    int rounds() const { return m_rounds; }

private:
    void begin();
    void describe(const InGame_Navigation& nav);

    std::uint64_t m_seed;
    bool m_running = false;
    bool m_wasOver = true;
    bool m_awaitingResult = false; // caught, the game over still to come
    const InGame_Navigation* m_arenaBeforeStep = nullptr;
    std::array<int, 11> m_statistics{};
    // Summed from the round's own frames, not taken from the run's clock, so that a replay
    // starting from 0 s adds up to the very same number.
    double m_seconds = 0.0;
    int m_frames = 0;
    int m_rounds;
    nlohmann::json m_last;
};

} // namespace skylorn
