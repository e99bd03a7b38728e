/*
 * Builds the world-space box from the object's transform on each call.
 */
#include "engine/collision/box_collider.h"

#include "engine/scene/scene_object.h"

namespace sky {

ColliderGeometry BoxCollider::worldGeometry() const {
    const Transform& t = transform();
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.position = t.transformPoint(center);
    g.rotation = t.rotation();
    // The absolute value keeps mirrored objects valid: size 2 at scale -3 gives 3.
    g.halfExtents = 0.5f * glm::abs(size * t.lossyScale());
    return g;
}

} // namespace sky
