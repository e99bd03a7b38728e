#pragma once

#include "state/ReplayFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace skylorn {

// The replays folder of the player's data folder: every round is put there as a file, and
// the last 20 rounds and the best round of each stage and mode are kept; older ones go.
class ReplayShelf {
public:
    static constexpr int kKeptRounds = 20;
    static constexpr const char* kExtension = ".skyreplay";

    explicit ReplayShelf(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // The file's path, or nothing (and one line on stderr) when it could not be written.
    std::optional<std::filesystem::path> put(const ReplayFile& round);
    const std::filesystem::path& folder() const { return m_folder; }

private:
    void prune() const;

    std::filesystem::path m_folder;
};

// Reads a replay file, refusing (with the reason in the result's error) what is not one.
ReplayReadResult ReadReplayFile(const std::filesystem::path& path);

} // namespace skylorn
