#pragma once

#include "app/preview/PreviewOptions.h"

#include <optional>

namespace sky {
class World;
}

namespace skylorn {

// The arena as the game builds it, with a look to check: the character held blinking (as
// after a hit) or caught (the abduction plays, no game over follows) from a second into play,
// and a game-services screen open from the start.
void BuildArenaPreview(sky::World& world, std::optional<RoundLook> look,
                       std::optional<ServiceScreenLook> screen);

} // namespace skylorn
