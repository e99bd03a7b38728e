/*
 * Eases the scale from scaleMin to scaleMax and back, one full cycle taking 2 / scaleFactor
 * seconds of game time.
 */
#include "hud/IconPulse.h"

#include "core/maths.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace skylorn {

void IconPulse::update() {
    const float u = sky::pingPong(time().time * scaleFactor, 1.0f);
    const float s = sky::smoothStep(scaleMin, scaleMax, u);
    scaleVector = sky::Vec3(s);
    transform().setLocalScale(scaleVector);
}

} // namespace skylorn
