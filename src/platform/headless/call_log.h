#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sky {

// What a headless twin was asked, one line per call ("play 1 0.5 loop = 2"), so tests can
// assert on order and arguments. A twin standing in for missing hardware keeps no log.
// Only the latest calls are kept, so a long headless run does not grow without bound.
class CallLog {
public:
    static constexpr std::size_t kMaxCalls = 8192;

    explicit CallLog(bool keep = true) : m_keep(keep) {}

    bool keeps() const { return m_keep; }
    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    [[gnu::format(printf, 2, 3)]] void add(const char* format, ...);

private:
    bool m_keep;
    std::vector<std::string> m_calls;
};

} // namespace sky
