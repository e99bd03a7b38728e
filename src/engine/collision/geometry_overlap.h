#pragma once

#include "core/types.h"
#include "engine/collision/collider.h"

namespace sky {

// World-space bounds and exact overlap of collider shapes, for the trigger pass. Touching
// counts as overlapping.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool overlaps(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

Bounds boundsOf(const ColliderGeometry& g);
bool overlaps(const ColliderGeometry& a, const ColliderGeometry& b);

} // namespace sky
