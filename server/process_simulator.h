#pragma once

#include "replay_simulator.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include <sys/types.h>

namespace skylorn::services {

// Plays rounds in processes of their own (this program started again with
// --simulate-replays), as many at once as there are processes: the game keeps its state
// process-wide, so this is how rounds play side by side. A hostile replay that crashed or
// hung the game's code would take only its process with it, which is started afresh.
class ProcessSimulator : public ReplaySimulator {
public:
    ProcessSimulator(std::filesystem::path executable, std::filesystem::path contentDir,
                     int processes);
    ~ProcessSimulator() override;
    ProcessSimulator(const ProcessSimulator&) = delete;
    ProcessSimulator& operator=(const ProcessSimulator&) = delete;

    std::optional<ReplaySimulation> simulate(std::span<const std::uint8_t> bytes,
                                             const ReplayFile& file,
                                             const ReplayLimits& limits) override;

    // The started process's side: answers requests on its standard input and output until
    // the input ends. The exit code.
    static int Serve(const std::filesystem::path& contentDir);

private:
    struct Process {
        pid_t pid = -1;
        int socket = -1;
    };

    struct Asked {
        bool sent = true;
        bool answered = false;
        std::optional<ReplaySimulation> result;
    };

    Process start() const;
    static Asked ask(const Process& process, std::span<const std::uint8_t> bytes,
                     const ReplayLimits& limits);
    static void end(Process& process);

    std::filesystem::path m_executable;
    std::filesystem::path m_contentDir;
    std::mutex m_mutex;
    std::condition_variable m_idleChanged;
    std::vector<Process> m_idle;
};

} // namespace skylorn::services
