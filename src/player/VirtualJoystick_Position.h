#pragma once

#include "engine/scene/component.h"

namespace skylorn {

// Puts the on-screen joystick sprite at its fixed place: as far from the left edge as from
// the bottom, a tenth of the screen width each.
class VirtualJoystick_Position : public sky::Component {
public:
    void onEnable() override;
};

} // namespace skylorn
