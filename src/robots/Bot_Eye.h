#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

namespace sky {
class ParticleSystem;
class Transform;
} // namespace sky

namespace skylorn {

// A robot's eye glows while its upper body faces the camera's side of the arena and goes dark
// as it turns away, by the body's world yaw.
class Bot_Eye : public sky::Component {
public:
    // Set by the template, from the robot's root.
    sky::Transform* joint_middle = nullptr; // of bot_joint_middle
    sky::ParticleSystem* flareParticle = nullptr;
    sky::Color colorPreto{0.0f, 0.0f, 0.0f, 1.0f};
    sky::Color colorBranco{1.0f, 1.0f, 1.0f, 1.0f};

    // The glow for an upper body at world yaw `y`, 0 to 360 degrees.
    sky::Color GlowFor(float y) const;

    void onEnable() override;
    void update() override;
};

} // namespace skylorn
