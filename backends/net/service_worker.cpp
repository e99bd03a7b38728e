/*
 * Runs a single thread that takes requests from a queue, passes them one at a time to the
 * transport and collects the answers until takeAnswers() fetches them. The mutex guards both
 * queues, the stop flag and the count of requests being sent. The transport is used only from
 * run(), outside the lock.
 */
#include "net/service_worker.h"

namespace sky {

ServiceWorker::ServiceWorker(std::unique_ptr<HttpTransport> transport)
    : m_transport(std::move(transport)), m_thread([this] { run(); }) {}

ServiceWorker::~ServiceWorker() {
    // The stop flag must be set before the join, or an idle thread would wait on and the join
    // would not return.
    stop();
    m_thread.join();
}

void ServiceWorker::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_requests.clear();
    }
    m_wake.notify_one();
}

void ServiceWorker::send(Ticket ticket, HttpRequest request) {
    {
        const std::lock_guard lock(m_mutex);
        // A request handed in after stop() is dropped, and its ticket gets no answer.
        if (m_stopping) {
            return;
        }
        m_requests.emplace_back(ticket, std::move(request));
    }
    m_wake.notify_one();
}

void ServiceWorker::takeAnswers(std::vector<Answer>& into) {
    const std::lock_guard lock(m_mutex);
    for (Answer& answer : m_answers) {
        into.push_back(std::move(answer));
    }
    m_answers.clear();
}

std::size_t ServiceWorker::inFlight() const {
    const std::lock_guard lock(m_mutex);
    return m_requests.size() + m_sending;
}

void ServiceWorker::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The condition is tested before sleeping, so a request queued before the thread got here
        // is not missed.
        m_wake.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
        if (m_stopping) {
            return;
        }
        auto [ticket, request] = std::move(m_requests.front());
        m_requests.pop_front();
        m_sending = 1;
        // Unlocked during the exchange, so send() and takeAnswers() need not wait for the network.
        lock.unlock();
        HttpResponse response = m_transport->send(request);
        lock.lock();
        m_sending = 0;
        m_answers.emplace_back(ticket, std::move(response));
    }
}

} // namespace sky
