#include "platform/headless/call_log.h"

#include <cstdarg>
#include <cstdio>

namespace sky {

void CallLog::add(const char* format, ...) {
    if (!m_keep) {
        return;
    }
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (m_calls.size() == kMaxCalls) {
        // Dropping the older half at once keeps each call cheap.
        m_calls.erase(m_calls.begin(), m_calls.begin() + std::ptrdiff_t(kMaxCalls / 2));
    }
    m_calls.emplace_back(line);
}

} // namespace sky
