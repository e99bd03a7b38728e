#include "menus/Bot_Eye_Title.h"

#include "engine/render/particle_system.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace skylorn {

float Bot_Eye_Title::HeadAngle(const sky::Quat& localRotation) {
    // Euler angles read back from a rotation jump between equivalent triples; the forward
    // vector's heading does not.
    const sky::Vec3 forward = localRotation * sky::Vec3(0.0f, 0.0f, 1.0f);
    // Rounded to a thousandth, so a turn set to a whole degree reads as that degree.
    const float degrees =
        std::round(glm::degrees(std::atan2(forward.x, forward.z)) * 1000.0f) / 1000.0f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

const sky::Transform& Bot_Eye_Title::Head() const {
    const sky::Transform* parent = transform().parent();
    return parent ? *parent : transform();
}

void Bot_Eye_Title::start() {
    indice = 1.0f;
}

void Bot_Eye_Title::onEnable() {
    if (flareParticle) {
        flareParticle->startColour = colorPreto;
    }
}

void Bot_Eye_Title::update() {
    const float y = HeadAngle(Head().localRotation());
    const float dt = time().deltaTime;
    const float a0 = float(angles[0]);
    const float a1 = float(angles[1]);
    if (indice > 1.0f || (y >= a0 + 45.0f && y <= a1 - 45.0f)) {
        indice = 1.0f;
    }
    if (y >= a0 - 30.0f && y <= a0) {
        indice += 2.0f * dt;
    }
    if (y >= a1 && y <= a1 + 30.0f) {
        indice -= 2.0f * dt;
    }
    if (!flareParticle) {
        return;
    }
    if (indice < 0.0f || (y >= a1 + 75.0f && y <= 360.0f)) {
        indice = 0.0f;
        flareParticle->startColour = colorPreto;
    } else if (indice > 0.0f && indice < 1.0f) {
        flareParticle->startColour = sky::Color{indice, indice, indice, 1.0f};
    } else {
        flareParticle->startColour = indice >= 1.0f ? colorBranco : colorPreto;
    }
}

} // namespace skylorn
