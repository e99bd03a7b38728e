#pragma once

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

} // namespace sky
