/*
 * Request threads hand their replay to one worker thread through a queue of pointers and sleep
 * until it is played. The mutex guards the queue, the stop flag and each job's outcome. One
 * condition variable serves both directions, so a notify wakes all waiters and each checks its own
 * condition.
 */
#include "thread_simulator.h"

namespace skylorn::services {

// Lives on the stack of its simulate() call, which stays there until done is set, so the
// references and the queued pointer remain valid.
struct ThreadSimulator::Job {
    const ReplayFile& file;
    const ReplayLimits& limits;
    ReplaySimulation result;
    bool done = false;
};

ThreadSimulator::ThreadSimulator(std::filesystem::path contentDir)
    : m_contentDir(std::move(contentDir)), m_simulator([this] { simulateInTurn(); }) {}

ThreadSimulator::~ThreadSimulator() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_simulator.join();
}

std::optional<ReplaySimulation> ThreadSimulator::simulate(std::span<const std::uint8_t>,
                                                          const ReplayFile& file,
                                                          const ReplayLimits& limits) {
    Job job{file, limits, {}};
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(&job);
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return job.done; });
    return std::move(job.result);
}

void ThreadSimulator::simulateInTurn() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Stopping ends the thread only once the queue is empty; jobs still waiting are played
        // first.
        if (m_jobs.empty()) {
            return;
        }
        Job& job = *m_jobs.front();
        m_jobs.pop_front();
        // Unlocked while the round plays, so other threads can queue theirs meanwhile.
        lock.unlock();
        ReplaySimulation result = SimulateReplay(job.file, m_contentDir, job.limits);
        lock.lock();
        job.result = std::move(result);
        job.done = true;
        m_wake.notify_all();
    }
}

} // namespace skylorn::services
