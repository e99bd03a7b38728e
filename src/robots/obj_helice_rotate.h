#pragma once

#include "engine/scene/component.h"

namespace skylorn {

// Spins a propeller about its own up axis.
class obj_helice_rotate : public sky::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    void update() override;
};

} // namespace skylorn
