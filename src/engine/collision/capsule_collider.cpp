/*
 * Builds the world-space capsule from the object's transform on each call.
 */
#include "engine/collision/capsule_collider.h"

#include "engine/scene/scene_object.h"

#include <algorithm>

namespace sky {

ColliderGeometry CapsuleCollider::worldGeometry() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.position = t.transformPoint(center);
    g.rotation = t.rotation();
    g.radius = std::abs(radius) * std::max(scale.x, scale.z);
    // Half the straight part, without caps: height 2 and radius 0.5 give 0.5; a capsule too short
    // becomes a sphere.
    g.halfHeight = std::max(0.5f * std::abs(height) * scale.y - g.radius, 0.0f);
    return g;
}

} // namespace sky
