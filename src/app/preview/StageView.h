#pragma once

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

inline constexpr std::string_view kStageViewScene = "scene_stageView";

// A look at the arena's content without the round: a stage seen from the round's camera
// with a character at its start, or the eight characters side by side. `view` is a list
// separated by commas:
//   "stage1" .. "stage3"   the stage (stage1 when none is named)
//   "char1" .. "char8"     the character on it (char1 by default)
//   "intro"                the camera flies the stage's introduction instead
//   "characters"           the eight characters in a row on the first stage
//   "shield"               each character shown wears the shield bubble
//   any other word         a clip every character shown plays, such as "char_run";
//                          "char_abduct" also shows the abduction's effects
void BuildStageView(sky::World& world, std::string_view view);

} // namespace skylorn
