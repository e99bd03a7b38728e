#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <array>

namespace sky {
class ParticleSystem;
}

namespace skylorn {

// The title robot's eye flare: lit while the head faces the player's side, dimming as it
// turns past angles[1], dark beyond angles[1] + 75, brightening again towards angles[0].
class Bot_Eye_Title : public sky::Component {
public:
    sky::ParticleSystem* flareParticle = nullptr;
    std::array<int, 2> angles{}; // degrees about up: A0, A1
    float indice = 0.0f;         // brightness, 0 dark to 1 lit
    sky::Color colorPreto{0.0f, 0.0f, 0.0f, 1.0f};
    sky::Color colorBranco{1.0f, 1.0f, 1.0f, 1.0f};

    // The head's turn about up in [0, 360), from where its forward points in its parent.
    static float HeadAngle(const sky::Quat& localRotation);

    void start() override;
    void onEnable() override;
    void update() override;

private:
    const sky::Transform& Head() const; // the eye's parent, which turns
};

} // namespace skylorn
