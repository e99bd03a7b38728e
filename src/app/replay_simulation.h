#pragma once

#include "state/ReplayFile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skylorn {

// How far a headless replay may run before it is cut short: its frames, and the wall-clock
// time it may take (a hostile file must not hold a caller for long).
struct ReplayLimits {
    std::optional<int> frames;
    std::optional<std::chrono::steady_clock::duration> wallTime;
};

struct ReplaySimulation {
    // The summary line the round printed when it was played; none when the replay ended or
    // was cut short before the round did.
    std::optional<nlohmann::json> summary;
    bool cutShort = false; // by ReplayLimits
    int frames = 0;        // stepped
};

// Plays a replay headless and flat out, in a world of its own that never touches a store or
// an account, up to its round's summary. The game's `--headless --replay` and the services
// server prove a round with this one call. `frameMs`, when given, gets what each frame
// cost to simulate.
ReplaySimulation SimulateReplay(const ReplayFile& file, const std::filesystem::path& assetDir,
                                const ReplayLimits& limits, std::vector<float>* frameMs = nullptr);

} // namespace skylorn
