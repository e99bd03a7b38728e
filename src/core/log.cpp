#include "core/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sky {

namespace {

bool g_capture = false;
std::string g_captured;

void emit(const char* level, std::string_view message) {
    if (g_capture) {
        g_captured.append(level).append(": ").append(message).append("\n");
        return;
    }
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
    std::fprintf(stderr, "skylorn: content error: %.*s\n", int(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(3);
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
