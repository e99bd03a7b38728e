#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace sky {

// The scene's fog, ambient light and background, as its content gives them: applied to the
// render scene when the object is enabled, so a scene's template carries its own look.
class RenderLook : public Component {
public:
    bool fog = false;
    Color fogColour{0.5f, 0.6f, 0.7f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    Color clearColour{0.45f, 0.65f, 0.85f, 1.0f};

    void engineEnabled() override;
};

} // namespace sky
