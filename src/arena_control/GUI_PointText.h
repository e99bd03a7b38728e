#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace skylorn {

// Places an on-screen element in front of the camera when it is activated: at a fraction of
// the screen from the top-right corner, or at an offset from a guide element; and again
// whenever the screen changes size, so a resized window keeps it in its corner.
class GUI_PointText : public sky::Component {
public:
    sky::Vec3 scorePos{0.0f};      // the last computed world position
    float percentWidth = 0.0f;     // screen mode: from the right edge; guide mode: x offset
    float percentHeight = 0.0f;    // screen mode: from the top edge; guide mode: y offset
    bool relativeToObject = false; // guide mode
    sky::SceneObject* objGuide = nullptr;

    void MenuPosition();

    void onEnable() override;
    void update() override;

private:
    int m_placedWidth = 0; // the screen size of the last placement
    int m_placedHeight = 0;
};

} // namespace skylorn
