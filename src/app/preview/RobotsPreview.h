#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kRobotsPreviewScene = "scene_robotsPreview";

// The five robots with their own behaviours, dropped by the arena's pools onto a plain floor
// in front of a character that shots fly through: they land, aim and fire their volleys as
// in a round.
void BuildRobotsPreviewScene(sky::World& world);

} // namespace skylorn
