/*
 * Writes each message as one escaped line, to stderr or into a capture string, and makes a content
 * error either end the process or unwind to catchContentError. The choice hangs on a count kept
 * per thread, so catching on one thread does not cover a load on another.
 */
#include "core/log.h"

#include "core/printable_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sky {

namespace {

bool g_capture = false;
std::string g_captured;
thread_local int g_catching = 0; // catchContentError calls under way on this thread

struct CaughtContentError {
    std::string message;
};

// One line whatever the message quotes: a name or a value may carry a line break or a
// terminal code.
void emit(const char* level, std::string_view message) {
    const std::string line = printableText(message);
    if (g_capture) {
        g_captured.append(level).append(": ").append(line).append("\n");
        return;
    }
    std::fprintf(stderr, "skylorn: %s: %s\n", level, line.c_str());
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
    // Goes to stderr even while capturing, and is flushed by hand because _Exit need not flush
    // streams.
    std::fprintf(stderr, "skylorn: content error: %s\n", printableText(message).c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

std::optional<std::string> catchContentError(const std::function<void()>& load) {
    // Lowers the count whether load returns or throws. With a count, a nested call that ends
    // leaves the outer one still catching.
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
// The view looks into g_captured, so the next captured message or a clear can invalidate it.
const std::string_view capturedLog() {
    return g_captured;
}
void clearCapturedLog() {
    g_captured.clear();
}

} // namespace sky
