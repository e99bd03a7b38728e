#pragma once

#include "core/ray.h"
#include "core/types.h"
#include "engine/collision/layer_matrix.h"
#include "engine/collision/raycast_hit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace sky {

class CharacterController;
class Collider;
class SceneObject;
class World;
struct ColliderEntry;

// Colliders, character controllers, triggers and ray casts over one collision world.
class CollisionWorld {
public:
    explicit CollisionWorld(World& world);
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    Vec3 gravity() const { return m_gravity; }
    void setGravity(Vec3 gravity) { m_gravity = gravity; }

    // The nearest solid collider on a layer of the mask along the ray. Triggers are not hit:
    // they are volumes (shots, cores, spawn points), never something to tap or to see.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers);
    // The same from the main camera through a screen point (pixels from the bottom-left);
    // nothing when there is no camera.
    std::optional<RaycastHit>
    raycastFromScreen(Vec3 screenPoint, float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kAllLayers);

    // Which layers meet: colliders on layers that do not collide produce no trigger
    // messages and do not stop each other's controllers. All layers collide until told
    // otherwise; the setting is symmetric. Layers outside 0..31 always collide.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // One collision step: transforms synchronised, trigger messages delivered.
    void step();

    // For the engine's colliders and controllers.
    struct SweepHit {
        float distance = 0.0f;
        Vec3 normal{0.0f};
        Vec3 point{0.0f};
    };
    void add(Collider& collider);
    void remove(Collider& collider);
    void release(Collider& collider);
    void leave(SceneObject& object);        // its colliders, as it becomes inactive
    void bodiesChanged(SceneObject& where); // a body joined at `where`
    // The first blocking surface a controller's capsule meets moving from `centre` along
    // `motion`; the controller's own body, triggers and non-detecting controllers are passed.
    std::optional<SweepHit> sweep(const CharacterController& mover, Vec3 centre, Vec3 motion);
    // Straight rises and drops among level boxes are worked out exactly, not cast; tests turn
    // that off to hold the two side by side.
    void setExactVerticalSweeps(bool exact) { m_exactVerticalSweeps = exact; }
    // A thin ray with the same rule of what blocks.
    std::optional<SweepHit> probe(const CharacterController& mover, Vec3 from, Vec3 motion);
    // Brings the solid colliders up to date with transform writes; `everything` also the
    // triggers and every collider's settings.
    void synchronise(bool everything = false);
    // A collider moved by the engine itself, seen by the next query at once.
    void moved(Collider& collider);

private:
    struct Native;

    void synchronise(ColliderEntry& entry, bool settings);
    void refreshBodies();
    void refreshBodiesUnder(SceneObject& object);
    void findOverlaps();
    void deliver();

    World& m_world;
    std::unique_ptr<Native> m_native;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    bool m_exactVerticalSweeps = true;
};

} // namespace sky
