#pragma once

#include "app/preview/PreviewOptions.h"

#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

// The looks' own scenes (an arena panel, the robots at work, the arena's content) by name,
// and, where the options ask for a look at them, the main menu and the arena in place of the
// game's own (AddGameScenes first).
void AddPreviewScenes(sky::World& world, const PreviewOptions& options);

// The scene the game opens with: the first of the main-menu panel, the arena panel, the view
// and the robots that the options ask for, else the game's first scene.
std::string_view OpeningScene(const PreviewOptions& options);

} // namespace skylorn
