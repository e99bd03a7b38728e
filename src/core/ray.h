#pragma once

#include "core/types.h"

namespace sky {

// A half-line in world space; the direction is kept normalised by whoever makes it.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{kForward};

    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace sky
