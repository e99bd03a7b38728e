/*
 * Plays replays in child processes and talks to them in raw binary over socket pairs. simulate
 * borrows an idle process under the mutex, asks it with the mutex released, and puts it, or a
 * fresh one in its place, back in the idle list. The child sits in Serve, handling one request
 * after another until its input ends. A request is the replay's size and bytes, the frame limit
 * and the wall time; an answer is the outcome, the frame count, and the summary's length and text.
 * ask and Serve must keep to that same order.
 */
#include "process_simulator.h"

#include "state/ReplayFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skylorn::services {

namespace {

// A larger size prefix, above 16 << 20 = 16,777,216 bytes, ends the serving process before it
// allocates the buffer.
constexpr std::uint32_t kMostReplayBytes = 16u << 20;
// Bounds what the server allocates on a child's word: a longer claimed summary counts as no
// answer.
constexpr std::uint32_t kMostSummaryBytes = 64u << 10;
// Beyond the simulation's own limit: the process starts, reads and answers.
constexpr int kAnswerMarginMs = 5000;

// Travels as a single byte, so both ends must agree on the order of the values.
enum class Outcome : std::uint8_t { Summary, CutShort, NoSummary, Unreadable };

// Whole writes and reads on a blocking descriptor; false when it closed or failed.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a process that has died would raise SIGPIPE, which by
        // default kills the writer. send works on sockets only, which the child's descriptor 1 is
        // too.
        const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// With a deadline when `timeoutMs` is not negative.
bool ReadAll(int fd, void* data, std::size_t size, int timeoutMs = -1) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        if (timeoutMs >= 0) {
            pollfd ready{fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, timeoutMs);
            if (polled < 0 && errno == EINTR) {
                continue;
            }
            // Zero means the time ran out. A closed peer counts as ready instead and shows up as a
            // read of zero bytes below.
            if (polled <= 0) {
                return false;
            }
        }
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= std::size_t(got);
    }
    return true;
}

// Sends the value's bytes as they lie in memory, with no conversion of byte order, since both ends
// run on the same machine.
template <typename T> bool WriteValue(int fd, T value) {
    return WriteAll(fd, &value, sizeof value);
}

template <typename T> bool ReadValue(int fd, T& value, int timeoutMs = -1) {
    return ReadAll(fd, &value, sizeof value, timeoutMs);
}

// Descriptor 1 is the socket to the server, so anything else printed to standard output would land
// in the middle of the answers.
bool Answer(Outcome outcome, int frames, const std::string& summary) {
    return WriteValue(1, outcome) && WriteValue(1, std::int32_t(frames)) &&
           WriteValue(1, std::uint32_t(summary.size())) &&
           WriteAll(1, summary.data(), summary.size());
}

} // namespace

ProcessSimulator::ProcessSimulator(std::filesystem::path executable,
                                   std::filesystem::path contentDir, int processes)
    : m_executable(std::move(executable)), m_contentDir(std::move(contentDir)) {
    for (int i = 0; i < processes; ++i) {
        m_idle.push_back(start());
    }
}

ProcessSimulator::~ProcessSimulator() {
    // Reaches idle processes only, so no simulate may still be running: the one it borrowed is not
    // in the list.
    std::unique_lock lock(m_mutex);
    for (Process& process : m_idle) {
        end(process);
    }
}

ProcessSimulator::Process ProcessSimulator::start() const {
    int sockets[2];
    // Close-on-exec keeps these ends out of processes started later; a stray copy of the server's
    // end would keep a child from seeing its input end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so 0 and 1 stay open in the started
    // program.
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 1);
    const std::string executable = m_executable.string();
    const std::string content = m_contentDir.string();
    std::string flag = "--simulate-replays";
    std::vector<char*> argv{const_cast<char*>(executable.c_str()), flag.data(),
                            const_cast<char*>(content.c_str()), nullptr};
    Process process;
    // posix_spawn returns the error number itself, which is why the message below uses it and not
    // errno.
    const int spawned =
        posix_spawn(&process.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    // The child's end is closed here as well: with a copy left open, a read would not see the end
    // of the stream when the child dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (spawned != 0) {
        ::close(sockets[0]);
        throw std::runtime_error("cannot start " + executable + ": " + std::strerror(spawned));
    }
    process.socket = sockets[0];
    return process;
}

// SIGKILL cannot be caught, so the blocking waitpid returns even for a hung process; it also reaps
// the child, which would otherwise remain a zombie.
void ProcessSimulator::end(Process& process) {
    ::close(process.socket); // a waiting process reads the end of its input and exits
    ::kill(process.pid, SIGKILL);
    ::waitpid(process.pid, nullptr, 0);
    process = {};
}

ProcessSimulator::Asked ProcessSimulator::ask(const Process& process,
                                              std::span<const std::uint8_t> bytes,
                                              const ReplayLimits& limits) {
    const auto wallMs = std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          limits.wallTime.value_or(std::chrono::seconds(60)))
                                          .count());
    const int fd = process.socket;
    Asked asked;
    // -1 stands for no frame limit; Serve sets a limit only from 0 upwards.
    if (!WriteValue(fd, std::uint32_t(bytes.size())) || !WriteAll(fd, bytes.data(), bytes.size()) ||
        !WriteValue(fd, std::int32_t(limits.frames.value_or(-1))) || !WriteValue(fd, wallMs)) {
        asked.sent = false;
        return asked;
    }
    // With the default of 60 s this gives 60000 + 5000 = 65000 ms.
    const int deadline = int(wallMs) + kAnswerMarginMs;
    Outcome outcome{};
    std::int32_t frames = 0;
    std::uint32_t length = 0;
    if (!ReadValue(fd, outcome, deadline) || !ReadValue(fd, frames, deadline) ||
        !ReadValue(fd, length, deadline) || length > kMostSummaryBytes) {
        return asked;
    }
    std::string summary(length, '\0');
    if (!ReadAll(fd, summary.data(), summary.size(), deadline)) {
        return asked;
    }
    // An unreadable replay is still a proper answer: there is no result, but the process is kept.
    asked.answered = true;
    if (outcome == Outcome::Unreadable) {
        return asked;
    }
    ReplaySimulation& played = asked.result.emplace();
    played.frames = frames;
    played.cutShort = outcome == Outcome::CutShort;
    if (outcome == Outcome::Summary) {
        // With exceptions off, malformed text gives a discarded value, which is not an object
        // either, so one test catches both cases.
        nlohmann::json parsed = nlohmann::json::parse(summary, nullptr, false);
        if (!parsed.is_object()) {
            asked.answered = false;
            asked.result.reset();
            return asked;
        }
        played.summary = std::move(parsed);
    }
    return asked;
}

std::optional<ReplaySimulation> ProcessSimulator::simulate(std::span<const std::uint8_t> bytes,
                                                           const ReplayFile&,
                                                           const ReplayLimits& limits) {
    Process process;
    {
        std::unique_lock lock(m_mutex);
        // Sleeps while all processes are borrowed. Once taken off the list, a process belongs to
        // this call alone, so ask needs no lock and other rounds run meanwhile.
        m_idleChanged.wait(lock, [this] { return !m_idle.empty(); });
        process = m_idle.back();
        m_idle.pop_back();
    }
    Asked asked = ask(process, bytes, limits);
    // Only a request that could not be written whole is tried again, and only once; one that was
    // sent but not answered is not replayed.
    if (!asked.sent) {
        // It was gone before it was asked (killed from outside): a fresh one plays the round.
        end(process);
        process = start();
        asked = ask(process, bytes, limits);
    }
    if (!asked.answered) {
        // Died or hung on this replay, or said what it could not have: never trusted again.
        end(process);
        process = start();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(process);
    }
    // One process came back, so waking one waiter is enough.
    m_idleChanged.notify_one();
    return asked.result;
}

int ProcessSimulator::Serve(const std::filesystem::path& contentDir) {
    // Ctrl-C in a terminal reaches the whole foreground process group, children included.
    std::signal(SIGINT, SIG_IGN); // the server stops its processes itself
    std::uint32_t size = 0;
    // The end of input between requests is the normal way out, with exit code 0; input that ends
    // inside a request gives 1.
    while (ReadValue(0, size)) {
        if (size > kMostReplayBytes) {
            return 1;
        }
        std::vector<std::uint8_t> bytes(size);
        std::int32_t frames = 0;
        std::uint32_t wallMs = 0;
        if (!ReadAll(0, bytes.data(), bytes.size()) || !ReadValue(0, frames) ||
            !ReadValue(0, wallMs)) {
            return 1;
        }
        const ReplayReadResult read = ReplayFile::read(bytes, SKYLORN_VERSION);
        if (!read.file) {
            if (!Answer(Outcome::Unreadable, 0, {})) {
                return 1;
            }
            continue;
        }
        ReplayLimits limits;
        if (frames >= 0) {
            limits.frames = frames;
        }
        limits.wallTime = std::chrono::milliseconds(wallMs);
        const ReplaySimulation played = SimulateReplay(*read.file, contentDir, limits);
        // A summary takes precedence over cutShort when both are set.
        const Outcome outcome = played.summary    ? Outcome::Summary
                                : played.cutShort ? Outcome::CutShort
                                                  : Outcome::NoSummary;
        if (!Answer(outcome, played.frames, played.summary ? played.summary->dump() : "")) {
            return 1;
        }
    }
    return 0;
}

} // namespace skylorn::services
