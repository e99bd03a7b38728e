#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

// A screen of the game-services client that the game draws for it: the sign-in question, the
// leaderboards or the achievements. A client with screens of its own never asks for one.
struct ServiceScreen {
    enum class Kind { None, SignIn, Leaderboards, Achievements };

    struct Entry {
        std::int64_t score = 0;
        std::string date; // YYYY-MM-DD, local
    };
    struct Board {
        std::string title;
        std::optional<std::int64_t> best;      // none before the first score
        std::optional<std::int64_t> todayBest; // none before today's first score
        std::vector<Entry> top;                // the ten best, best first
    };
    struct Achievement {
        std::string title;
        std::string description;
        double progress = 0.0;    // 0..100
        std::string unlockedDate; // YYYY-MM-DD; empty while locked
    };

    Kind kind = Kind::None;
    std::string playerName; // who signs in
    std::vector<Board> boards;
    std::vector<Achievement> achievements;
};

} // namespace sky
