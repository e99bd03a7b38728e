#pragma once

#include "replay_simulator.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace skylorn::services {

// Plays every round on one thread of the server. The game keeps its state process-wide, so
// one round plays at a time; and on the one thread, the worlds it builds reuse one heap
// rather than leaving their memory behind in each request thread's.
class ThreadSimulator : public ReplaySimulator {
public:
    explicit ThreadSimulator(std::filesystem::path contentDir);
    ~ThreadSimulator() override;
    ThreadSimulator(const ThreadSimulator&) = delete;
    ThreadSimulator& operator=(const ThreadSimulator&) = delete;

    std::optional<ReplaySimulation> simulate(std::span<const std::uint8_t> bytes,
                                             const ReplayFile& file,
                                             const ReplayLimits& limits) override;

private:
    struct Job;

    void simulateInTurn();

    std::filesystem::path m_contentDir;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job*> m_jobs;
    bool m_stopping = false;
    std::thread m_simulator;
};

} // namespace skylorn::services
