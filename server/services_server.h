#pragma once

#include "score_prover.h"
#include "server_options.h"
#include "services_api.h"
#include "store.h"

#include <memory>

namespace httplib {
class Server;
}

namespace skylorn::services {

// The store the options name: PostgreSQL when given a connection, else the SQLite file.
std::unique_ptr<Store> OpenStore(const ServerOptions& options);

// The whole server: the store, the prover, the routes, on HTTP or, given a certificate and
// its key, HTTPS.
class ServicesServer {
public:
    ServicesServer(const ServerOptions& options, std::unique_ptr<Store> store, ApiOptions api = {});
    ~ServicesServer();

    bool valid() const; // false when the certificate or the key would not load
    int bind();         // the port listened on; -1 when it cannot be bound
    void run();         // answers until stop()
    // stop() before run() has begun to answer is lost: a caller that stops soon after
    // starting the run on another thread waits for this first.
    void waitUntilRunning() const;
    void stop();
    Store& store() { return *m_store; }

private:
    ServerOptions m_options;
    std::unique_ptr<Store> m_store;
    ScoreProver m_prover;
    ServicesApi m_api;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace skylorn::services
