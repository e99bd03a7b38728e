/*
 * Holds where a ray struck and points to the collider without owning it.
 */
#pragma once

#include "core/types.h"

namespace sky {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace sky
