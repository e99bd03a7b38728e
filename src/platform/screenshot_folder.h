#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// Reads one environment variable; nothing when it is unset. Tests hand in their own.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
Environment processEnvironment();

// The desktop's pictures folder as xdg-user-dir reports it: XDG_PICTURES_DIR from
// user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config), else from the environment, else
// ~/Pictures. Empty when none of these names an absolute folder.
std::filesystem::path picturesFolder(const Environment& environment);

// The folder F12 writes into: Skylorn/ in the pictures folder, made when missing, else
// `fallback` (the data folder), made when missing. Nothing when neither can be made or
// written to.
std::optional<std::filesystem::path> screenshotFolder(const Environment& environment,
                                                      const std::filesystem::path& fallback);

// skylorn-YYYYMMDD-HHMMSS.png in `folder` for the local time `when`; when that file is
// already there, the first free one of skylorn-YYYYMMDD-HHMMSS-2.png, -3, ...
std::filesystem::path screenshotFile(const std::filesystem::path& folder, const std::tm& when);

} // namespace sky
