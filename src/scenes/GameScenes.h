#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kShowcaseScene = "scene_showcase";
// The scene the game opens with.
inline constexpr std::string_view kFirstScene = kShowcaseScene;

// Makes every scene of the game loadable by name.
void AddGameScenes(sky::World& world);

// The first scene, unless $SKYLORN_MENU_PREVIEW asks for a look at a menu panel or
// $SKYLORN_ROBOTS_PREVIEW for the robots at work.
std::string_view OpeningScene();

} // namespace skylorn
