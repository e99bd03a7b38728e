#pragma once

#include "engine/collision/collider.h"

namespace sky {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderGeometry worldGeometry() const override;
};

} // namespace sky
