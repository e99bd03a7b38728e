#pragma once

#include "store.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace skylorn::services {

// The top rows of each board, kept between writes: reads far outnumber scores, and a read
// served from here never waits for the store. Any write that could change a board's rows
// (a score, a new name) forgets them all.
class BoardCache {
public:
    static constexpr std::int64_t kRows = 100; // the most a request may ask for

    std::uint64_t generation() const;
    std::optional<std::vector<BoardRow>> top(const std::string& board, const std::string& day,
                                             std::int64_t count) const;
    // Rows read from the store while the generation was `readAt`; dropped if a write came
    // in between.
    void keep(const std::string& board, const std::string& day, std::vector<BoardRow> rows,
              std::uint64_t readAt);
    void forget();

private:
    static constexpr std::size_t kMostBoards = 1024; // of every day that is asked for

    mutable std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::map<std::pair<std::string, std::string>, std::vector<BoardRow>> m_boards;
};

} // namespace skylorn::services
