#pragma once

#include "core/types.h"

#include <array>
#include <vector>

namespace sky {
class InputSource;
class World;
} // namespace sky

namespace skylorn {

// Plays the arena through the keys a player would press: it runs from shots about to meet
// the character, gathers cores, keeps robots at a distance, stands so that one robot has
// another between itself and the character, and on the game-over panel chooses play again.
// The same world state gives the same keys, so a seeded run repeats.
class AutoPilot {
public:
    // The play areas of the three stages: (min x, max x), (min z, max z).
    struct Area {
        sky::Vec2 x;
        sky::Vec2 z;
    };
    static constexpr std::array<Area, 3> kAreas{Area{{17.0f, 43.0f}, {9.0f, 33.0f}},
                                                Area{{21.0f, 39.0f}, {5.0f, 33.0f}},
                                                Area{{17.0f, 43.0f}, {11.0f, 31.0f}}};

    // Presses and releases keys for the frame to come: runs, and plays again at game over.
    void steer(sky::World& world, sky::InputSource& input);
    // Only the running, for when someone else answers the menus.
    void run(sky::World& world, sky::InputSource& input);

    // The flat direction the pilot wants to run in, zero to stand.
    sky::Vec3 Direction(sky::World& world);

private:
    void hold(sky::InputSource& input, int key, bool down);

    std::array<bool, 5> m_held{};    // up, down, left, right, return
    std::vector<sky::Vec3> m_robots; // this frame's, kept so a frame allocates nothing
    std::vector<sky::Vec3> m_cores;
};

} // namespace skylorn
