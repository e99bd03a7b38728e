#pragma once

#include "app/preview/PreviewOptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skylorn {

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool listComponents = false;
    bool fullscreen = false;
    bool screenModeGiven = false; // --fullscreen or --windowed: the stored choice is not used
    bool headless = false;
    bool autoplay = false; // the pilot plays (headless runs)
    bool menus = false;    // open on the main menu; with the pilot, it walks the menus too
    bool stats = false;    // frame, draw and start-up figures with the summaries
    bool daily = false;    // the day's daily round instead of a normal one
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> servicesDir; // the game-services account's folder
    std::optional<std::string> servicesUrl; // an online account's server, http(s)://host[:port]
    std::optional<std::uint64_t> seed;
    std::optional<float> seconds;                    // of game time, then quit
    std::optional<std::filesystem::path> screenshot; // written after the last frame
    std::optional<int> frames;                       // frames to run, then quit
    std::optional<int> stage;                        // 1..3, instead of the stored choice
    std::optional<int> rounds;                       // rounds to finish, then quit
    PreviewOptions previews; // a look at one part of the game instead of playing
    std::optional<std::filesystem::path> replay; // a round to play back
};

// The store key that remembers the player's F11 choice of full screen.
inline constexpr const char* kFullScreenKey = "fullScreen";

// Whether the window opens full screen: as the command line says, else as F11 last left it
// (`storedChoice` 1 full screen, anything else a window).
bool StartsFullScreen(const CommandLine& options, int storedChoice);

struct CommandLineResult {
    CommandLine options;
    std::string error; // one line; empty when the arguments were good
};

// One environment variable's value, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;
Environment processEnvironment();

// Arguments without the program name. The looks for developers are read from the
// environment too (SKYLORN_VIEW and the others); a flag wins over its variable.
CommandLineResult parseCommandLine(std::span<const std::string_view> args,
                                   const Environment& environment = {});
std::string commandLineUsage();

} // namespace skylorn
