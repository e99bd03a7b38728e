#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <optional>

namespace skylorn {

// The platform a run plays on: the desktop's window, sound and input (from the desktop module,
// loaded only then), or the headless twins; the player's store on SQLite, except for a
// headless run without a data folder, which keeps it in memory; the game-services account
// on the server of options.servicesUrl, else the local one beside the store. Empty (no
// renderer) when a desktop window cannot open.
sky::Platform openPlatform(const sky::PlatformOptions& options);

// The player's data folder: options.dataDir, else the desktop's default; nothing when HOME
// is not set either.
std::optional<std::filesystem::path> dataFolder(const sky::PlatformOptions& options);

} // namespace skylorn
