#include "engine/collision_world.h"

namespace sky {

CollisionWorld::CollisionWorld(World& world) : m_world(world) {}
CollisionWorld::~CollisionWorld() = default;
void CollisionWorld::step() {}

} // namespace sky
