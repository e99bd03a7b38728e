#pragma once

#include "engine/scene/component.h"

namespace skylorn {

class Controls;

// The on-screen joystick's thumb: shown whenever the joystick is, resting on its centre and
// pushed towards the direction the character is steered in, so a player sees which way the
// finger is taking it.
class VirtualJoystick_Thumb : public sky::Component {
public:
    Controls* s_Controls = nullptr; // handed over by the arena's builder
    float reach = 0.06f;            // how far from the joystick's centre it goes, world units

    void lateUpdate() override;
};

} // namespace skylorn
