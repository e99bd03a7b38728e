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
    m_calls.emplace_back(line);
}

} // namespace sky
