#pragma once

#include "engine/collision/collider.h"

namespace sky {

// An oriented box that turns and scales with its object.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    ColliderGeometry worldGeometry() const override;
};

} // namespace sky
