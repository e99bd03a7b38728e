/*
 * Places a sphere in world space from its object's transform: radius 0.5 under scale (1, -3, 2)
 * becomes 1.5, since signs are dropped first.
 */
#include "engine/collision/sphere_collider.h"

#include "engine/scene/scene_object.h"

#include <algorithm>

namespace sky {

ColliderGeometry SphereCollider::worldGeometry() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.position = t.transformPoint(center);
    g.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return g;
}

} // namespace sky
