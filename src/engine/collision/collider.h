#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace sky {

struct ColliderEntry;

// The world-space shape a collider stands for, recomputed when its object moves.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere, capsule
    float halfHeight = 0.0f; // capsule: from the centre to the centre of an end cap, along Y

    bool operator==(const ColliderGeometry&) const = default;
};

// Base of the shapes that take part in collision, triggers and ray casts. A collider is in
// the collision world while it is enabled on an object active in the hierarchy; it uses the
// object's layer for ray masks and its tag for the game's checks.
//
// Trigger messages need a body on at least one side: a Rigidbody or a CharacterController
// on the collider's object or its nearest ancestor that has one. Two static colliders never
// report each other, so a moving trigger such as a shot carries a Rigidbody.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false; // detects overlaps and blocks nothing
    Vec3 center{0.0f};      // local offset of the shape from the object's origin

    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // The object with the body this collider belongs to, or null for a static collider.
    SceneObject* attachedBody() const { return m_body; }

    virtual ColliderGeometry worldGeometry() const = 0;

    void engineEnabled() override;
    void engineDisabled() override;

protected:
    Collider() = default;

private:
    friend class CollisionWorld;

    ColliderEntry* m_entry = nullptr; // owned by the collision world
    SceneObject* m_body = nullptr;
};

} // namespace sky
