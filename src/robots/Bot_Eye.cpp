/*
 * Turns the upper body's world yaw into the flare's start colour at each update while the world
 * renders, after activation has reset it to the dark colour.
 */
#include "robots/Bot_Eye.h"

#include "core/maths.h"
#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace skylorn {

namespace {

constexpr float kDarkBelow = 65.0f;
constexpr float kLitFrom = 90.0f;
constexpr float kLitTo = 270.0f;
constexpr float kDarkAbove = 295.0f;
constexpr float kRamp = 25.0f;

sky::Color Grey(float g) {
    return {g, g, g, 1.0f};
}

// In hundredths, halves to even.
float Steps(float share) {
    return sky::roundHalfEven(share * 100.0f) * 0.01f;
}

} // namespace

sky::Color Bot_Eye::GlowFor(float y) const {
    sky::Color glow = colorPreto;
    // The tests overlap and the last match wins: this one paints the whole open range, then the
    // ramps repaint its two ends, so yaw 75 ends as grey 0.4.
    if (y > kDarkBelow && y < kDarkAbove) {
        glow = colorBranco;
    }
    if (y >= kDarkBelow && y <= kLitFrom) {
        glow = Grey(Steps((y - kDarkBelow) / kRamp));
    }
    // Falls as the yaw grows: 280 gives 15 / 25, grey 0.6.
    if (y >= kLitTo && y <= kDarkAbove) {
        glow = Grey(Steps((kDarkAbove - y) / kRamp));
    }
    if (y < kDarkBelow || y > kDarkAbove) {
        glow = colorPreto;
    }
    return glow;
}

void Bot_Eye::onEnable() {
    flareParticle->startColour = colorPreto;
}

void Bot_Eye::update() {
    if (!world().rendering()) {
        return; // the flare's colour only shows, and its particles rest too
    }
    flareParticle->startColour = GlowFor(joint_middle->eulerAngles().y);
}

} // namespace skylorn
