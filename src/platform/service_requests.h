#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace sky {

// The requests a game-services client has not answered yet. Each is tried at every poll
// until it answers or its time runs out, when it is answered as timed out: exactly one
// answer either way, and never from add().
class ServiceRequests {
public:
    using Clock = std::function<double()>; // seconds, never going back
    // Tries the request once; true when it has given its answer.
    using Attempt = std::function<bool()>;
    // Gives the timed-out answer.
    using Expire = std::function<void()>;

    explicit ServiceRequests(Clock clock);

    void add(double timeoutSeconds, Attempt attempt, Expire expire);
    // Requests added by the answers wait for the next poll.
    void poll();
    std::size_t pending() const { return m_pending.size(); }

private:
    struct Request {
        double deadline;
        Attempt attempt;
        Expire expire;
    };

    Clock m_clock;
    std::vector<Request> m_pending;
    std::vector<Request> m_running; // kept to reuse their storage
    std::vector<Request> m_waiting;
};

// The steady clock in seconds.
double steadySeconds();

} // namespace sky
