/*
 * Turns its object in proportion to frame time: 2 degrees over 0.02 seconds.
 */
#include "robots/obj_helice_rotate.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace skylorn {

void obj_helice_rotate::update() {
    transform().rotate(sky::Vec3(0.0f, kDegreesPerSecond * time().deltaTime, 0.0f));
}

} // namespace skylorn
