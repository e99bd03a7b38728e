#pragma once

#include <filesystem>
#include <optional>

namespace sky {

struct Platform;
struct PlatformOptions;

// The desktop as the game opens it: the gamepad mappings of the content folder and of the
// player's data folder first, then the window, GL renderer, input and sound
// (makeDesktopPlatform). Empty (no renderer) when the window cannot open.
Platform openDesktop(const PlatformOptions& options,
                     const std::optional<std::filesystem::path>& dataFolder);

// The SDL, GL and audio backends make a module of their own (libskylorn_desktop.so), which
// the game loads only when a window is asked for, so that a headless run maps none of their
// libraries. The module's one entry, found by this name, fills `platform` as openDesktop
// returns it; C linkage keeps the name plain.
using DesktopEntry = void (*)(const PlatformOptions& options,
                              const std::optional<std::filesystem::path>& dataFolder,
                              Platform& platform);
inline constexpr const char* kDesktopEntryName = "skylorn_open_desktop";
inline constexpr const char* kDesktopModuleFile = "libskylorn_desktop.so";

} // namespace sky

extern "C" void skylorn_open_desktop(const sky::PlatformOptions& options,
                                     const std::optional<std::filesystem::path>& dataFolder,
                                     sky::Platform& platform);
