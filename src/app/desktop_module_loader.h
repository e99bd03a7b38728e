#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <optional>
#include <string>

namespace skylorn {

// The desktop module: <prefix>/lib/games/skylorn/ for an installed game (a binary in
// <prefix>/games beside its content), else the one this build made.
std::filesystem::path desktopModulePath(const std::filesystem::path& binary);

// Loads the desktop module, once a process: empty once it is in, else one line saying why it
// cannot be. A headless run never calls it, so that it maps no SDL, GL or font library.
const std::string& loadDesktopModule();

// The window, renderer, input and sound of a desktop through the module, loading it first if
// need be. Empty (no renderer) when the module cannot be loaded (logged) or the window cannot
// open.
sky::Platform openDesktopPlatform(const sky::PlatformOptions& options,
                                  const std::optional<std::filesystem::path>& dataFolder);

} // namespace skylorn
