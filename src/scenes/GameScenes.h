#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

// The scene the game opens with: the main menu.
inline constexpr std::string_view kFirstScene = "scene_Main";
inline constexpr std::string_view kStageViewScene = "scene_stageView";

// Makes every scene of the game loadable by name.
void AddGameScenes(sky::World& world);

// The first scene, unless $SKYLORN_MENU_PREVIEW asks for a look at a menu panel,
// $SKYLORN_ROBOTS_PREVIEW for the robots at work or $SKYLORN_VIEW for the arena's content.
std::string_view OpeningScene();

} // namespace skylorn
