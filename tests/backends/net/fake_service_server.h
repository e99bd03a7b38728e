/*
 * Lets a test script the server's replies and inspect what was sent, without a network. A
 * Transport forwards each request to the FakeServiceServer it shares with the test, where the
 * request is recorded, waits while held, and then goes to the test's answer function. One mutex
 * guards all that state, as sender and test may run on different threads.
 */
#pragma once

#include "net/http_transport.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace skytest {

// A transport that answers as a test says, on the worker's thread, and keeps every request
// it was handed. `hold()` keeps the next requests waiting until `release()`, to show that the
// game thread never waits for one.
class FakeServiceServer {
public:
    using Answer = std::function<sky::HttpResponse(const sky::HttpRequest&)>;

    class Transport : public sky::HttpTransport {
    public:
        explicit Transport(std::shared_ptr<FakeServiceServer> server)
            : m_server(std::move(server)) {}
        sky::HttpResponse send(const sky::HttpRequest& request) override {
            return m_server->answer(request);
        }

    private:
        std::shared_ptr<FakeServiceServer> m_server;
    };

    void answerWith(Answer answer) {
        const std::lock_guard lock(m_mutex);
        m_answer = std::move(answer);
    }
    void hold() {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_wake.notify_all();
    }
    // A copy, so the caller can walk it while more requests come in.
    std::vector<sky::HttpRequest> requests() const {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<sky::HttpRequest> requestsTo(const std::string& method,
                                             const std::string& path) const {
        std::vector<sky::HttpRequest> found;
        for (const sky::HttpRequest& request : requests()) {
            if (request.method == method && request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }

private:
    // Recording comes before the wait, so a held request already shows in requests(). The answer
    // is copied and called with the mutex released, so it may call back into this class; with none
    // set, a default response goes back.
    sky::HttpResponse answer(const sky::HttpRequest& request) {
        std::unique_lock lock(m_mutex);
        m_requests.push_back(request);
        m_wake.wait(lock, [this] { return !m_held; });
        const Answer answer = m_answer;
        lock.unlock();
        return answer ? answer(request) : sky::HttpResponse{};
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    Answer m_answer;
    std::vector<sky::HttpRequest> m_requests;
    bool m_held = false;
};

} // namespace skytest
