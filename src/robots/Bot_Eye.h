#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <string>

namespace sky {
class ParticleSystem;
class Transform;
} // namespace sky

namespace skylorn {

// A robot's eye glows while its upper body faces the camera's side of the arena and goes dark
// as it turns away, by the body's world yaw.
class Bot_Eye : public sky::Component {
public:
    sky::Transform* joint_middle = nullptr; // of bot_joint_middle
    sky::ParticleSystem* flareParticle = nullptr;
    sky::Color colorPreto{0.0f, 0.0f, 0.0f, 1.0f};
    sky::Color colorBranco{1.0f, 1.0f, 1.0f, 1.0f};

    // Both are paths from the robot's root, looked up when the eye wakes.
    void FlarePath(std::string path) { m_flarePath = std::move(path); }
    void JointPath(std::string path) { m_jointPath = std::move(path); }

    // The glow for an upper body at world yaw `y`, 0 to 360 degrees.
    sky::Color GlowFor(float y) const;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    std::string m_flarePath;
    std::string m_jointPath;
};

} // namespace skylorn
