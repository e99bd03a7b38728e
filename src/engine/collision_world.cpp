/*
 * Answers `raycast` and `sweep` with no hit, and gives the step and the collider calls empty
 * bodies. The screen cast takes the main camera of the world given at construction, turns the
 * point into a ray and returns what `raycast` says.
 */
#include "engine/collision_world.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/world.h"

namespace sky {

struct CollisionWorld::Native {};

// Only a reference is kept, so the world must outlive this object.
CollisionWorld::CollisionWorld(World& world) : m_world(world) {}
CollisionWorld::~CollisionWorld() = default;

std::optional<RaycastHit> CollisionWorld::raycast(const Ray&, float, std::uint32_t) {
    return std::nullopt;
}

std::optional<RaycastHit> CollisionWorld::raycastFromScreen(Vec3 screenPoint, float maxDistance,
                                                            std::uint32_t layerMask) {
    const Camera* camera = Camera::main(m_world);
    if (!camera) {
        return std::nullopt;
    }
    return raycast(camera->screenPointToRay(screenPoint), maxDistance, layerMask);
}

void CollisionWorld::step() {}
void CollisionWorld::add(Collider&) {}
void CollisionWorld::remove(Collider&) {}
void CollisionWorld::release(Collider&) {}
std::optional<CollisionWorld::SweepHit> CollisionWorld::sweep(const CharacterController&, Vec3,
                                                              Vec3) {
    return std::nullopt;
}
void CollisionWorld::synchronise() {}

} // namespace sky
