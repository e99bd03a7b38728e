#pragma once

namespace sky {

class World;

// Samples every playing clip player once a frame, after the timed routines.
class AnimationSystem {
public:
    explicit AnimationSystem(World& world) : m_world(world) {}
    void sample(float deltaTime);

private:
    World& m_world;
};

} // namespace sky
