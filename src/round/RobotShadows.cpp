/*
 * Looks the lender up by object name at each call; null means no such object or no lender on it.
 */
#include "round/RobotShadows.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace skylorn {

RobotShadows* RobotShadowLender(const sky::World& world) {
    sky::SceneObject* group = world.find("group_shadows");
    return group ? group->getComponent<RobotShadows>() : nullptr;
}

} // namespace skylorn
