/*
 * Holds copies of board rows behind one mutex, with a counter that tells stale reads from fresh
 * ones. A reader takes generation() before it asks the store and hands that number to keep(),
 * which drops the rows if forget() ran meanwhile.
 */
#include "board_cache.h"

#include <algorithm>

namespace skylorn::services {

std::uint64_t BoardCache::generation() const {
    const std::lock_guard lock(m_mutex);
    return m_generation;
}

std::optional<std::vector<BoardRow>>
BoardCache::top(const std::string& board, const std::string& day, std::int64_t count) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_boards.find({board, day});
    if (it == m_boards.end()) {
        return std::nullopt;
    }
    // A negative count gives no rows, and one past the end gives what is held.
    const auto n = std::min(std::size_t(std::max<std::int64_t>(count, 0)), it->second.size());
    return std::vector<BoardRow>(it->second.begin(), it->second.begin() + std::ptrdiff_t(n));
}

void BoardCache::keep(const std::string& board, const std::string& day, std::vector<BoardRow> rows,
                      std::uint64_t readAt) {
    const std::lock_guard lock(m_mutex);
    if (readAt != m_generation) {
        return;
    }
    // A full cache is emptied whole instead of choosing one board to evict.
    if (m_boards.size() >= kMostBoards) {
        m_boards.clear();
    }
    m_boards[{board, day}] = std::move(rows);
}

void BoardCache::forget() {
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_boards.clear();
}

} // namespace skylorn::services
