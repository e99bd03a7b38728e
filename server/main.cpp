// skylorn-services: the game's online services, with every leaderboard score proven by
// playing its replay again.
#include "process_simulator.h"
#include "services_server.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <pthread.h>
#include <string_view>
#include <thread>

int main(int argc, char** argv) {
    using namespace skylorn::services;
    // The same executable can also run as the replay simulator. This is checked before the options
    // are parsed, so that mode needs none of them.
    if (argc == 3 && std::string_view(argv[1]) == "--simulate-replays") {
        return ProcessSimulator::Serve(argv[2]);
    }
    const ParsedOptions parsed = ParseServerOptions({argv + 1, argv + argc});
    if (!parsed.options) {
        std::fprintf(stderr, "skylorn-services: %s\n%s", parsed.error.c_str(), ServerUsage());
        return 2;
    }
    ServerOptions options = *parsed.options;
    std::error_code noLink;
    // With the error code passed in, a link that cannot be read leaves an empty path instead of
    // throwing.
    options.executable = std::filesystem::read_symlink("/proc/self/exe", noLink);
    if (options.help) {
        std::fputs(ServerUsage(), stdout);
        return 0;
    }
    // The signals are taken by one thread that stops the server, never by a request thread.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // Blocked before the server and the stopper exist, because new threads inherit the mask and
    // sigwait needs its signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        ServicesServer server(options, OpenStore(options));
        if (!server.valid()) {
            std::fprintf(stderr, "skylorn-services: the certificate or its key would not load\n");
            return 1;
        }
        const int port = server.bind();
        if (port < 0) {
            std::fprintf(stderr, "skylorn-services: cannot listen on %s port %d\n",
                         options.bind.c_str(), options.port);
            return 1;
        }
        std::printf("skylorn-services: listening on %s://%s:%d\n",
                    options.certificate ? "https" : "http", options.bind.c_str(), port);
        // Output to a pipe is buffered, so without this a waiting reader might not see the line
        // while run() blocks.
        std::fflush(stdout);
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopping, &signal);
            server.stop();
        });
        server.run();
        // If run() returns without a signal, the stopper is still in sigwait and join would hang.
        // This SIGTERM wakes it, and being blocked it is consumed there instead of killing the
        // process.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skylorn-services: %s\n", e.what());
        return 1;
    }
    return 0;
}
