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
        std::string date;   // YYYY-MM-DD, local; empty when the board does not say
        std::string player; // whose score, on a board shared by many; empty on one's own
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
        std::string status;       // "Locked", "Unlocked 2026-03-05", in the client's language
    };
    // The screen's own words, in the client's language.
    struct Labels {
        std::string heading;
        std::string prompt;  // the sign-in question
        std::string accept;  // signs in
        std::string dismiss; // cancels the sign-in, closes a list
        std::string best;
        std::string today;
        std::string noScores;
    };

    Kind kind = Kind::None;
    std::uint64_t version = 0; // changes whenever the screen does
    Labels labels;
    std::string playerName; // who signs in
    std::vector<Board> boards;
    std::vector<Achievement> achievements;
};

} // namespace sky
