/*
 * Gathers the component classes of six folders into one registry, which the template loaders take.
 */
#include "scenes/GameComponents.h"

#include "arena/arena_components.h"
#include "arena_control/arena_control_components.h"
#include "engine/content/component_registry.h"
#include "hud/hud_components.h"
#include "menus/menus_components.h"
#include "player/player_components.h"
#include "robots/robots_components.h"

namespace skylorn {

const sky::ComponentRegistry& GameComponents() {
    // A function-local static is initialised once, even when threads race to the first call, and
    // each later call returns the same filled object.
    static const sky::ComponentRegistry registry = [] {
        sky::ComponentRegistry filled;
        RegisterArenaComponents(filled);
        RegisterHudComponents(filled);
        RegisterArenaControlComponents(filled);
        RegisterPlayerComponents(filled);
        RegisterRobotComponents(filled);
        RegisterMenusComponents(filled);
        return filled;
    }();
    return registry;
}

} // namespace skylorn
