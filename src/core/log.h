#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Three tiers of errors: assert for our own bugs, log and go on for bad outside input,
// contentError for broken content, which stops the process with a message naming it.
// Every message is printed as one line of printable text (printableText), whatever the names
// and values it quotes hold.
namespace sky {

void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);
[[noreturn]] void contentError(std::string_view message);

// Runs `load` and hands back the message of the content error it raised instead of stopping
// the process, for the loaders' non-stopping variants (fuzzers, tools). What `load` built
// before the error stays as it was.
std::optional<std::string> catchContentError(const std::function<void()>& load);

// Tests collect what would have been printed.
void setLogCapture(bool capture);
const std::string_view capturedLog();
void clearCapturedLog();

} // namespace sky
