#pragma once

#include <optional>
#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

// The panel a main-menu panel number names ("0" to "10", or "12" for the quit question), if
// it names one.
std::optional<int> ParseMainMenuPanel(std::string_view chosen);

// The main menu, flown to `panel` as soon as its opening lets input in, to look at it.
void BuildMainMenuPreview(sky::World& world, int panel);

} // namespace skylorn
