#pragma once

#include <vector>

namespace sky {

class ClipPlayer;
class World;

// Advances and samples every enabled clip player on an active object once a frame, after
// the timed routines and before lateUpdate, with the scaled frame time.
class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    void sample(float deltaTime);

    // Clip players join while enabled and active in the hierarchy.
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    std::size_t playerCount() const { return m_players.size(); }

private:
    World& m_world;
    std::vector<ClipPlayer*> m_players;
};

} // namespace sky
