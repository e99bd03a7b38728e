#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kMainScene = "scene_Main";

// The main menu's scene until its screens exist: a camera and one line saying where the
// player is.
void BuildMainScene(sky::World& world);

} // namespace skylorn
