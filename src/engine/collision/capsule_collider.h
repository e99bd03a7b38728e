#pragma once

#include "engine/collision/collider.h"

namespace sky {

// A capsule along the object's local Y axis; height is the full length, end caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderGeometry worldGeometry() const override;
};

} // namespace sky
