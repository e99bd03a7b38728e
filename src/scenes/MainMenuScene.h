#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kMainMenuScene = "scene_Main";

// The main menu: the title robot on its meadow, the panels the camera flies between, the
// showcase characters and robot, the status bars, and the controller that runs them.
void BuildMainMenuScene(sky::World& world);

} // namespace skylorn
