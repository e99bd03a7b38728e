/*
 * Resolves a part's path by climbing its parents, nearest first, so a match close to the part
 * hides one under the root.
 */
#include "robots/robot_part_paths.h"

#include "core/log.h"
#include "engine/scene/scene_object.h"

namespace skylorn {

sky::SceneObject& FromRobotRoot(sky::SceneObject& part, const std::string& path) {
    for (sky::SceneObject* o = &part; o; o = o->parent()) {
        if (sky::SceneObject* found = o->findChild(path)) {
            return *found;
        }
    }
    sky::contentError("robot part \"" + part.name() + "\" finds no \"" + path + "\"");
}

} // namespace skylorn
