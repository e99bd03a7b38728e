#pragma once

#include "engine/scene/component.h"

#include <string>

namespace skylorn {

// Spins a showcase model about its own up axis, optionally at its own clip speed.
class unlock_model_rotation : public sky::Component {
public:
    float rotationSpeed = 0.0f; // degrees per second
    bool changeAnimSpeed = false;
    float animSpeed = 1.0f;
    std::string animName; // a clip of the object's clip player

    void start() override;
    void update() override;
};

} // namespace skylorn
