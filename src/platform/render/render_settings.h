#pragma once

#include "core/types.h"

namespace sky {

// The look of the whole scene: fog, ambient light and the colour behind everything.
struct RenderSettings {
    bool fog = false;
    Color fogColour{0.5f, 0.6f, 0.7f, 1.0f};
    float fogStart = 0.0f; // linear fog: none before start, full at end, in world units
    float fogEnd = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    Color clearColour{0.45f, 0.65f, 0.85f, 1.0f};

    // How much fog covers a point this far from the camera: 0 none, 1 all.
    float fogAmount(float distance) const;
};

} // namespace sky
