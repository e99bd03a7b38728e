#pragma once

#include "core/types.h"

#include <algorithm>

namespace sky {

enum class TextAlignment { Left, Centre, Right };

// Which point of the text block sits at the object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCentre,
    UpperRight,
    MiddleLeft,
    MiddleCentre,
    MiddleRight,
    LowerLeft,
    LowerCentre,
    LowerRight,
};

// How much a block of text is shrunk to fit its room (0 on an axis: unbounded); 1 when it
// fits. A little under the exact share, since the glyphs' pixel size is rounded.
inline float TextFitScale(Vec2 room, Vec2 block) {
    float scale = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (room[axis] > 0.0f && block[axis] > room[axis]) {
            scale = std::min(scale, 0.97f * room[axis] / block[axis]);
        }
    }
    return scale;
}

} // namespace sky
