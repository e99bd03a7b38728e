#pragma once

#include "core/types.h"

namespace sky {

// What the device draws of one live particle: a camera-facing square.
struct Particle {
    Vec3 position{0.0f}; // world space
    Color colour{};      // after fading
    float size = 1.0f;   // diameter in world units
};

} // namespace sky
