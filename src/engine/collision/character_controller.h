#pragma once

#include "engine/collision/collider.h"
#include "engine/collision/collision_flags.h"

#include <optional>

namespace sky {

// An upright capsule moved by collide-and-slide: it slides along walls, climbs steps and
// slopes within its limits and is stopped by other controllers without pushing them. It is
// also a body for trigger purposes. The capsule ignores the object's rotation.
class CharacterController : public Collider {
public:
    float height = 2.0f;
    float radius = 0.5f;
    float slopeLimit = 45.0f;       // degrees; steeper surfaces are walls
    float stepOffset = 0.3f;        // must not exceed height
    float skinWidth = 0.08f;        // the gap kept between the capsule and what it touches
    float minMoveDistance = 0.001f; // shorter motions do not move the controller at all
    bool detectCollisions = true;   // false: others pass through it; its own moves still collide

    // An absolute displacement, no gravity; the position changes within the call.
    CollisionFlags move(Vec3 motion);
    // A speed in metres per second (y ignored), with gravity; returns isGrounded().
    bool simpleMove(Vec3 speed);

    bool isGrounded() const { return hasFlag(m_flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return m_flags; }
    Vec3 velocity() const { return m_velocity; } // last move's displacement per second

    ColliderGeometry worldGeometry() const override;

    void engineEnabled() override;

private:
    struct Attempt {
        Vec3 end{0.0f};
        CollisionFlags flags = CollisionFlags::None;
        bool badStep = false; // the step up landed where a step may not go
    };

    struct Sweep {
        float moved = 0.0f;
        float distance = 0.0f;      // to the surface that stopped it
        std::optional<Vec3> normal; // of the surface that stopped it
        std::optional<Vec3> point;
    };

    Attempt tryMove(Vec3 start, Vec3 motion, float step) const;
    Sweep sweepWithSkin(Vec3 from, Vec3 motion) const;
    float travel(Vec3& position, Vec3 motion) const;
    float slide(Attempt& attempt, Vec3 motion) const;
    bool slopeGoesOn(Vec3 contact, Vec3 normal) const;
    bool fairLanding(Vec3 end, Vec3 contact, Vec3 normal) const;
    bool walkable(Vec3 normal) const;
    void checkSettings() const;

    CollisionFlags m_flags = CollisionFlags::None;
    Vec3 m_velocity{0.0f};
    Vec3 m_fallVelocity{0.0f}; // what simpleMove's gravity has built up while airborne
};

} // namespace sky
