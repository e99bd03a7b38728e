#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace sky {

// A directional light shining along its object's forward axis.
class Light : public Component {
public:
    Color colour{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    float shadowStrength = 0.6f; // 0 no shadow, 1 full shadow colour

    Vec3 direction() const; // world space, normalised

    void engineEnabled() override;
    void engineDisabled() override;
};

} // namespace sky
