/*
 * Swings the object's uniform scale between scaleMin and scaleMax, computed from the scene clock
 * rather than a stored phase.
 */
#include "arena_control/IconPulse.h"

#include "engine/maths.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace skylorn {

void IconPulse::update() {
    const float u = sky::pingPong(time().time * scaleFactor, 1.0f);
    const float s = sky::smoothStep(scaleMin, scaleMax, u);
    scaleVector = sky::Vec3(s);
    transform().setLocalScale(scaleVector);
}

} // namespace skylorn
