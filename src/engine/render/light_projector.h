#pragma once

#include "engine/scene/component.h"

namespace sky {

class Light;
class Transform;

// Casts the shadow of one target, the mesh renderers of its object and of everything under
// it that cast shadows, along a light onto every shadow receiver. No light or no target
// means no shadow.
class LightProjector : public Component {
public:
    Light* light = nullptr;
    Transform* target = nullptr;

    // A target whose object is inactive casts nothing.
    bool casting() const;

    void engineEnabled() override;
    void engineDisabled() override;
};

} // namespace sky
