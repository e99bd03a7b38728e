#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skylorn::services {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8427; // 0 picks a free one, printed at start
    std::filesystem::path database = "services.db";
    std::optional<std::string> postgres; // a libpq connection string; else the SQLite file
    std::optional<std::filesystem::path> certificate;
    std::optional<std::filesystem::path> privateKey;
    std::optional<std::filesystem::path> content; // the game's assets/, else the game's own rule
    int threads = 32;
    double requestsPer10Seconds = 30.0; // per account; 0 takes everything
    double burst = 60.0;
    int proofSeconds = 10; // the most one replay may take to play again
    // Processes that play replays side by side; 0 plays them on a thread of the server.
    int provers = 0;
    std::filesystem::path executable; // this program, which those processes run
    bool help = false;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error; // one line, when there are no options
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
const char* ServerUsage();

} // namespace skylorn::services
