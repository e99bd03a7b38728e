#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace sky {

// The gamecontrollerdb.txt files that may add gamepads SDL does not know, in the order they
// are read: the content folder's (shipped with the game), then the player's data folder's,
// so that the player's own line for a pad wins.
std::vector<std::filesystem::path>
controllerMappingFiles(const std::filesystem::path& contentFolder,
                       const std::optional<std::filesystem::path>& dataFolder);

// Adds the mappings of each file that exists, a missing one silently; one warning for a file
// SDL cannot read. Call it before the game controller subsystem starts: SDL reads
// SDL_GAMECONTROLLERCONFIG_FILE (and SDL_GAMECONTROLLERCONFIG) as it starts, and what it
// reads there replaces ours, as a player who set it expects. Returns the mappings added.
int addControllerMappings(std::span<const std::filesystem::path> files);

} // namespace sky
