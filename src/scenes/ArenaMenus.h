#pragma once

#include <string_view>

namespace sky {
class SceneObject;
class World;
} // namespace sky

namespace skylorn {

class InGame_Navigation;

inline constexpr int kLayerGUI = 5;       // buttons and tappable labels
inline constexpr int kLayerGUIArrows = 6; // the on-screen arrows

// "Game_Manager" with the arena's controller and its panels (assets/templates/arena_menus.json).
inline constexpr std::string_view kArenaMenusTemplate = "Game_Manager";

// "Game_Manager", still inactive, with the controller wired to its panels, which hang in front
// of `camera` so they stay on screen: they fill the view's height whatever the camera's field
// of view, and fit a 4:3 view across. The world must have read arena_menus.json.
InGame_Navigation& AddArenaMenus(sky::World& world, sky::SceneObject& camera);

} // namespace skylorn
