#pragma once

#include <optional>
#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kMenuPreviewScene = "scene_menuPreview";

// One arena panel in one language, over the arena, to look at its texts: `chosen` is
// "<panel> <language code>", such as "9 FRA" for the pause panel in French.
struct MenuPreview {
    int panel = 9;
    int language = 0;
};
std::optional<MenuPreview> ParseMenuPreview(std::string_view chosen);

// The arena with the panel open in its language, the round held still.
void BuildMenuPreviewScene(sky::World& world, const MenuPreview& shown);

} // namespace skylorn
