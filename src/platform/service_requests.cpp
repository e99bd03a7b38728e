/*
 * Moves requests through three lists: poll() swaps the pending ones into m_running, tries each,
 * gathers the undecided in m_waiting and swaps those back, so an answer may call add() without
 * disturbing the loop.
 */
#include "platform/service_requests.h"

#include <chrono>
#include <utility>

namespace sky {

ServiceRequests::ServiceRequests(Clock clock) : m_clock(std::move(clock)) {}

void ServiceRequests::add(double timeoutSeconds, Attempt attempt, Expire expire) {
    m_pending.push_back({m_clock() + timeoutSeconds, std::move(attempt), std::move(expire)});
}

void ServiceRequests::poll() {
    m_running.swap(m_pending);
    const double now = m_clock();
    for (Request& request : m_running) {
        // The attempt comes before the deadline check, so an answer that is ready at this poll
        // counts even when the time has run out.
        if (request.attempt()) {
            continue;
        }
        if (now >= request.deadline) {
            request.expire();
            continue;
        }
        m_waiting.push_back(std::move(request));
    }
    m_running.clear();
    // The ones still waiting keep their place ahead of those the answers added.
    for (Request& request : m_pending) {
        m_waiting.push_back(std::move(request));
    }
    m_pending.clear();
    m_pending.swap(m_waiting);
}

double steadySeconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace sky
