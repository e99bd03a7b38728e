#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace skylorn {

// Pulses an on-screen element between two sizes. The pulse follows the global game time, so
// every element of the same rate beats in phase and all stand still while the game is paused.
class IconPulse : public sky::Component {
public:
    float scaleOriginal = 1.0f; // resting scale; whoever disables the pulse restores it
    float scaleMax = 1.0f;
    float scaleMin = 1.0f;
    float scaleFactor = 1.0f; // half-periods per second
    sky::Vec3 scaleVector{1.0f};

    void update() override;
};

} // namespace skylorn
