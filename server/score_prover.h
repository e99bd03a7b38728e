#pragma once

#include "platform/app_display.h"
#include "replay_simulator.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace skylorn::services {

struct ScoreClaim {
    std::string leaderboard;
    std::int64_t score = 0;
    std::optional<sky::LocalDate> day; // a daily board's, when the game names it
};

struct ProofOutcome {
    bool proven = false;
    std::string reason; // why not, one line for the player and the operator
    std::string day;    // a daily board's "YYYY-MM-DD", else empty
};

// Plays a submitted round again with the game's own headless code and says whether it
// really made the claimed score on the claimed board. A replay is hostile input: its size,
// its length in frames and the time its simulation may take are bounded before and while
// it plays.
class ScoreProver {
public:
    static constexpr std::size_t kMaxUnpackedBytes = std::size_t(4) << 20;
    static constexpr int kMaxFrames = 30 * 60 * 60; // half an hour at 60 frames a second
    static constexpr double kMaxGameSeconds = 30.0 * 60.0;
    static constexpr int kDailyDaysBack = 7; // a round queued offline for a week still counts

    ScoreProver(std::unique_ptr<ReplaySimulator> simulator,
                std::chrono::milliseconds wallTimeLimit);

    ProofOutcome prove(std::span<const std::uint8_t> replay, const ScoreClaim& claim,
                       sky::LocalDate todayUtc);

    // The stage (0..2) and mode (0 normal, 1 daily) of a leaderboard id; none when the
    // game has no such board.
    static std::optional<std::pair<int, int>> BoardStageMode(const std::string& leaderboard);

private:
    std::unique_ptr<ReplaySimulator> m_simulator;
    std::chrono::milliseconds m_wallTimeLimit;
};

std::string DayText(sky::LocalDate day);
std::optional<sky::LocalDate> ParseDay(const std::string& text);
// Days since 1970-01-01 of a valid calendar date.
std::int64_t DayNumber(sky::LocalDate day);
sky::LocalDate TodayUtc();

} // namespace skylorn::services
