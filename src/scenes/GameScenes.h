#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

// The scene the game opens with: the main menu.
inline constexpr std::string_view kFirstScene = "scene_Main";

// Makes every scene of the game loadable by name: the main menu and the arena.
void AddGameScenes(sky::World& world);

} // namespace skylorn
