#pragma once

namespace sky {

class World;

// Colliders, character controllers, triggers and ray casts over one collision world.
class CollisionWorld {
public:
    explicit CollisionWorld(World& world);
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // One collision step: transforms synchronised, trigger messages delivered.
    void step();

private:
    World& m_world;
};

} // namespace sky
