#pragma once

#include <string>
#include <vector>

namespace sky {

// What a headless twin was asked, one line per call ("play 1 0.5 loop = 2"), so tests can
// assert on order and arguments. A twin standing in for missing hardware keeps no log.
class CallLog {
public:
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
