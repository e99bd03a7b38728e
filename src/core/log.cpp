/*
 * Prints levelled messages to stderr or, while capture is on, gathers them in one string. A
 * content error takes another road: it ends the process, unless catchContentError is running on
 * the same thread, when it travels as an exception and comes back as text. The catching count is
 * kept per thread, while the capture flag and its text are shared and unlocked.
 */
#include "core/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sky {

namespace {

bool g_capture = false;
std::string g_captured;
thread_local int g_catching = 0; // catchContentError calls under way on this thread

// Not derived from std::exception, so a loader's handler for that type lets it through.
struct CaughtContentError {
    std::string message;
};

void emit(const char* level, std::string_view message) {
    if (g_capture) {
        g_captured.append(level).append(": ").append(message).append("\n");
        return;
    }
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "skylorn: %s: %.*s\n", level, int(message.size()), message.data());
}

} // namespace

void logInfo(std::string_view message) {
    emit("info", message);
}
void logWarning(std::string_view message) {
    emit("warning", message);
}
void logError(std::string_view message) {
    emit("error", message);
}

void contentError(std::string_view message) {
    if (g_catching > 0) {
        throw CaughtContentError{std::string(message)};
    }
    // One line whatever the content held: a name may carry a line break or a terminal code.
    std::string line;
    for (const char c : message) {
        // Without the cast, bytes from 0x80 up could compare as negative and be escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            static constexpr char kHex[] = "0123456789abcdef";
            line += "\\x";
            line += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            line += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            line += c;
        }
    }
    std::fprintf(stderr, "skylorn: content error: %s\n", line.c_str());
    std::fflush(stderr);
    // Runs no destructors or exit handlers.
    std::_Exit(3);
}

std::optional<std::string> catchContentError(const std::function<void()>& load) {
    // The destructor lowers the count even when load throws something else.
    struct Catching {
        Catching() { ++g_catching; }
        ~Catching() { --g_catching; }
        Catching(const Catching&) = delete;
        Catching& operator=(const Catching&) = delete;
    } catching;
    try {
        load();
    } catch (const CaughtContentError& error) {
        return error.message;
    }
    return std::nullopt;
}

void setLogCapture(bool capture) {
    g_capture = capture;
}
const std::string_view capturedLog() {
    return g_captured;
}
void clearCapturedLog() {
    g_captured.clear();
}

} // namespace sky
