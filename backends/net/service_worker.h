#pragma once

#include "net/http_transport.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sky {

// Sends requests on a thread of its own, in the order given, so that waiting for the server
// never holds up a frame. The game thread hands requests in and takes the answers out; neither
// waits for the other beyond a lock around two queues.
class ServiceWorker {
public:
    using Ticket = std::uint64_t;
    using Answer = std::pair<Ticket, HttpResponse>;

    explicit ServiceWorker(std::unique_ptr<HttpTransport> transport);
    // Stops, and waits for the request under way, at most as long as the transport's own
    // time limits.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void send(Ticket ticket, HttpRequest request);
    // The answers that have come back since the last call, in the order they came.
    void takeAnswers(std::vector<Answer>& into);
    // Requests handed in and not yet answered.
    std::size_t inFlight() const;
    // Drops the requests not yet sent and sends no more; the one under way still finishes.
    void stop();

private:
    void run();

    std::unique_ptr<HttpTransport> m_transport;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<Ticket, HttpRequest>> m_requests;
    std::vector<Answer> m_answers;
    std::size_t m_sending = 0;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything it reads is there
};

} // namespace sky
