/*
 * Builds the whole server from its options and drives its life. The constructor joins store,
 * prover and routes to an HTTP or HTTPS server; then bind() must come before run(), which blocks
 * while it answers, and stop() comes from another thread. ContentDir feeds both the simulator and
 * the achievement list, so the two work from the same content.
 */
#include "services_server.h"

#include "core/log.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "postgres_store.h"
#include "process_simulator.h"
#include "sqlite_store.h"
#include "thread_simulator.h"

#include <httplib.h>

#include <thread>

namespace skylorn::services {

namespace {

std::filesystem::path ContentDir(const ServerOptions& options) {
    sky::PlatformOptions platform;
    platform.assetDir = options.content.value_or(std::filesystem::path());
    return sky::resolveAssetDir(platform);
}

// A content error comes back from catchContentError as text and is thrown again as a
// runtime_error, so the server is not built on a catalog that failed to load.
std::set<std::string> AchievementIds(const std::filesystem::path& content) {
    std::set<std::string> ids;
    const std::optional<std::string> problem = sky::catchContentError([&] {
        const sky::ServiceCatalog catalog =
            sky::ServiceCatalog::load(sky::serviceCatalogFile(content));
        for (const auto& entry : catalog.achievements()) {
            ids.insert(entry.id);
        }
    });
    if (problem) {
        throw std::runtime_error(*problem);
    }
    return ids;
}

std::unique_ptr<ReplaySimulator> MakeSimulator(const ServerOptions& options) {
    if (options.provers > 0) {
        return std::make_unique<ProcessSimulator>(options.executable, ContentDir(options),
                                                  options.provers);
    }
    return std::make_unique<ThreadSimulator>(ContentDir(options));
}

// A certificate needs options.privateKey set as well, since it is dereferenced unchecked. Files
// that fail to load do not throw here; they show up in valid().
std::unique_ptr<httplib::Server> MakeHttp(const ServerOptions& options) {
    if (options.certificate) {
        return std::make_unique<httplib::SSLServer>(options.certificate->c_str(),
                                                    options.privateKey->c_str());
    }
    return std::make_unique<httplib::Server>();
}

} // namespace

std::unique_ptr<Store> OpenStore(const ServerOptions& options) {
    if (options.postgres) {
        return std::make_unique<PostgresStore>(*options.postgres);
    }
    return std::make_unique<SqliteStore>(options.database);
}

ServicesServer::ServicesServer(const ServerOptions& options, std::unique_ptr<Store> store,
                               ApiOptions api)
    : m_options(options), m_store(std::move(store)),
      m_prover(MakeSimulator(options), std::chrono::seconds(options.proofSeconds)),
      m_api(*m_store, m_prover, AchievementIds(ContentDir(options)),
            [&] {
                // Dividing by 10.0 keeps the fraction: 25 requests in ten seconds become 2.5 a
                // second.
                api.requestsPerSecond = options.requestsPer10Seconds / 10.0;
                api.burst = options.burst;
                return api;
            }()),
      m_http(MakeHttp(options)) {
    const int threads = options.threads;
    // httplib calls this when it starts listening and owns the pool it gets. The count is captured
    // by value because the constructor's options may be gone by then.
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    // Headers and body go out in two writes; without this the second waits for the
    // client's delayed acknowledgement, some 40 ms.
    m_http->set_tcp_nodelay(true);
    m_http->set_keep_alive_max_count(1000);
    m_http->set_read_timeout(5, 0);
    m_http->set_write_timeout(5, 0);
    m_api.mount(*m_http);
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// full type to delete it.
ServicesServer::~ServicesServer() = default;

bool ServicesServer::valid() const {
    return m_http->is_valid();
}

// Port 0 lets the system pick a free port, and the picked number is returned.
int ServicesServer::bind() {
    if (m_options.port == 0) {
        return m_http->bind_to_any_port(m_options.bind);
    }
    return m_http->bind_to_port(m_options.bind, m_options.port) ? m_options.port : -1;
}

void ServicesServer::run() {
    m_http->listen_after_bind();
}

// Call it while another thread is in run(): it polls each millisecond and has no time limit.
void ServicesServer::waitUntilRunning() const {
    while (!m_http->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServicesServer::stop() {
    m_http->stop();
}

} // namespace skylorn::services
