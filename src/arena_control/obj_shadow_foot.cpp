#include "arena_control/obj_shadow_foot.h"

#include "core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace skylorn {

// The path leads from the first ancestor it leads anywhere from, so the shade finds its leg
// whether the model stands alone or under the character's root.
void obj_shadow_foot::start() {
    for (sky::SceneObject* o = sceneObject().parent(); o; o = o->parent()) {
        if (sky::SceneObject* leg = o->findChild(hierarquia)) {
            joint_leg = &leg->transform();
            return;
        }
    }
    sky::contentError("foot shade \"" + sceneObject().name() + "\" finds no leg \"" + hierarquia +
                      "\"");
}

void obj_shadow_foot::lateUpdate() {
    if (!world().rendering()) {
        return; // a shade is only seen; the next drawn frame puts it back under its leg
    }
    const sky::Vec3 leg = joint_leg->position();
    transform().setPosition(sky::Vec3(leg.x, kAboveFloor, leg.z));
    const sky::Vec3 own = transform().eulerAngles();
    transform().setEulerAngles(
        sky::Vec3(own.x, joint_leg->eulerAngles().y + float(rotYplus), own.z));
}

} // namespace skylorn
