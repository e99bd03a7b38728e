#pragma once

#include "engine/scene/component.h"

namespace sky {
class Camera;
}

namespace skylorn {

// Keeps an element of the scene turned towards the main camera.
class LookAtCam : public sky::Component {
public:
    sky::Camera* m_Camera = nullptr;

    void awake() override;
    void update() override;
};

} // namespace skylorn
