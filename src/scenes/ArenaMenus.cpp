/*
 * Creates the arena's manager object, tells its controller which layers take taps, and moves the
 * panels from the manager to the camera.
 */
#include "scenes/ArenaMenus.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <cmath>

namespace skylorn {

InGame_Navigation& AddArenaMenus(sky::World& world, sky::SceneObject& camera) {
    sky::SceneObject& gameManager = world.instantiate(world.templateNamed(kArenaMenusTemplate));
    auto& nav = gameManager.component<InGame_Navigation>();
    nav.layerGUI = {sky::layerMask(kLayerGUI), sky::layerMask(kLayerGUIArrows)};
    // One panel unit is half the view's height at this distance.
    const float fov = camera.component<sky::Camera>().fieldOfView;
    sky::SceneObject& menus = gameManager.child("menus");
    // With a field of view of 90 degrees the distance is 1 / tan(45) = 1; with 35 it is about
    // 3.17, so a narrower view pushes the panels further off.
    menus.transform().setLocalPosition({0.0f, 0.0f, 1.0f / std::tan(glm::radians(fov) * 0.5f)});
    menus.setParent(&camera, false);
    return nav;
}

} // namespace skylorn
