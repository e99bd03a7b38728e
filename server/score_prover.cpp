/*
 * Proves or refuses a claimed score from the replay sent with it. prove() goes from cheap checks
 * to costly ones: board id, declared sizes, header, recorded time, daily seed and date, and last a
 * full simulation. The first failed check ends it with a reason, and proven is set once the
 * simulated score, stage and mode agree as well. The date helpers serve the daily checks and write
 * the day that a proven daily outcome carries.
 */
#include "score_prover.h"

#include "app/replay_simulation.h"
#include "core/printable_text.h"
#include "state/ReplayFile.h"
#include "state/RoundSeed.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace skylorn::services {

namespace {

constexpr std::array<std::string_view, 2> kModes{"normal", "daily"};

ProofOutcome Refused(std::string reason) {
    return {false, sky::printableText(reason), {}};
}

// The caller must have checked that four bytes are there. 00 00 40 00 reads as 0x400000, exactly
// the 4 MiB that prove() still accepts.
std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// The body length the file declares, read before anything unpacks it: a small upload must
// not be allowed to unpack to the reader's 64 MiB.
std::optional<std::size_t> DeclaredBodyBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderLengthAt = 10;
    if (bytes.size() < kHeaderLengthAt + 4) {
        return std::nullopt;
    }
    // Four more bytes lie between the header and the body length. A 20-byte header puts that
    // length at 10 + 4 + 20 + 4 = 38, so the file needs at least 42 bytes.
    const std::size_t header = LittleEndian32(bytes, kHeaderLengthAt);
    const std::size_t bodyLengthAt = kHeaderLengthAt + 4 + header + 4;
    if (header > bytes.size() || bodyLengthAt + 4 > bytes.size()) {
        return std::nullopt;
    }
    return LittleEndian32(bytes, bodyLengthAt);
}

// next() ends the loop on damage as well as at the end, so failed() is asked afterwards; -1 tells
// prove() of damage.
double RecordedSeconds(const ReplayFile& file) {
    ReplayFrameReader reader(file);
    ReplayFrame frame;
    double seconds = file.start.restart ? double(file.start.restartFrameTime) : 0.0;
    while (reader.next(frame)) {
        seconds += double(frame.frameTime);
    }
    return reader.failed() ? -1.0 : seconds;
}

bool ValidDate(sky::LocalDate d) {
    constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month is tested before it indexes kDays. The table allows 29 February, and the leap test
    // below takes it back for years such as 2100.
    if (d.year < 2000 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > kDays[std::size_t(d.month - 1)]) {
        return false;
    }
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.month != 2 || d.day <= 28 || leap;
}

} // namespace

std::string DayText(sky::LocalDate day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

std::optional<sky::LocalDate> ParseDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // Checked first because stoi would take a sign or leading space and throws without digits.
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[at] < '0' || text[at] > '9') {
            return std::nullopt;
        }
    }
    const sky::LocalDate day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                             std::stoi(text.substr(8, 2))};
    return ValidDate(day) ? std::optional(day) : std::nullopt;
}

std::int64_t DayNumber(sky::LocalDate day) {
    // Howard Hinnant's days-from-civil.
    const std::int64_t y = day.year - (day.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The year starts in March here, so the leap day comes last: 1 April is (153 * 1 + 2) / 5 + 0
    // = 31.
    const std::int64_t doy = (153 * (day.month + (day.month > 2 ? -3 : 9)) + 2) / 5 + day.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

sky::LocalDate TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

ScoreProver::ScoreProver(std::unique_ptr<ReplaySimulator> simulator,
                         std::chrono::milliseconds wallTimeLimit)
    : m_simulator(std::move(simulator)), m_wallTimeLimit(wallTimeLimit) {}

// Builds the six known ids and compares whole strings; skylorn.board.daily.2 gives stage 1 and
// mode 1.
std::optional<std::pair<int, int>> ScoreProver::BoardStageMode(const std::string& leaderboard) {
    for (int mode = 0; mode < 2; ++mode) {
        for (int stage = 0; stage < 3; ++stage) {
            if (leaderboard == "skylorn.board." + std::string(kModes[std::size_t(mode)]) + "." +
                                   std::to_string(stage + 1)) {
                return std::pair(stage, mode);
            }
        }
    }
    return std::nullopt;
}

ProofOutcome ScoreProver::prove(std::span<const std::uint8_t> replay, const ScoreClaim& claim,
                                sky::LocalDate todayUtc) {
    const std::optional<std::pair<int, int>> board = BoardStageMode(claim.leaderboard);
    if (!board) {
        return Refused("there is no leaderboard " + claim.leaderboard);
    }
    const std::optional<std::size_t> unpacked = DeclaredBodyBytes(replay);
    if (!unpacked) {
        return Refused("the replay is cut short");
    }
    if (*unpacked > kMaxUnpackedBytes) {
        return Refused("the replay unpacks to more than 4 MiB, more than any round needs");
    }
    const ReplayReadResult read = ReplayFile::read(replay, SKYLORN_VERSION);
    if (!read.file) {
        return Refused(read.error);
    }
    const ReplayFile& file = *read.file;
    const auto [stage, mode] = *board;
    // A daily round may raise its stage's normal best too, so the game posts it on both boards.
    const bool dailyOnNormal = mode == 0 && file.header.mode == 1;
    // The exception goes one way: a normal round does not count on a daily board. The & 1 below
    // keeps the header's mode inside kModes.
    if (file.header.stage != stage || (file.header.mode != mode && !dailyOnNormal)) {
        return Refused("the replay is a round of stage " + std::to_string(file.header.stage + 1) +
                       " in " + std::string(kModes[std::size_t(file.header.mode & 1)]) +
                       " play, not of the leaderboard " + claim.leaderboard);
    }
    if (file.frameCount > kMaxFrames || file.header.frames > kMaxFrames) {
        return Refused("the replay is longer than half an hour of frames");
    }
    const double seconds = RecordedSeconds(file);
    if (seconds < 0.0) {
        return Refused("the replay's frames are damaged");
    }
    // The frame limit does not bound the time: 108000 frames of 0.1 s each would be three hours.
    if (seconds > kMaxGameSeconds) {
        return Refused("the replay is longer than half an hour of play");
    }
    ProofOutcome outcome;
    if (mode == 1) {
        const sky::LocalDate day = file.start.day;
        // A round entered from the menus is recorded from the arena's seed, one started by
        // play again from the round's; either way the game seeds the round from the day.
        const bool dailySeed =
            ValidDate(day) &&
            (file.start.randomSeed == RoundSeed::ForDay(day, stage, RoundSeed::kArena) ||
             file.start.randomSeed == RoundSeed::ForDay(day, stage, RoundSeed::kRound));
        if (!dailySeed) {
            return Refused("the replay's round does not start from the daily seed of its day");
        }
        // Without a claimed day, the replay's own day decides the board.
        if (claim.day && !(*claim.day == day)) {
            return Refused("the replay is the daily round of " + DayText(day) + ", not of " +
                           DayText(*claim.day));
        }
        const std::int64_t age = DayNumber(todayUtc) - DayNumber(day);
        // On 10 March this takes 3 to 11 March. The day ahead is there because zones east of UTC
        // reach the next date first.
        if (age > kDailyDaysBack || age < -1) {
            return Refused("the daily round of " + DayText(day) +
                           " is no longer, or not yet, on the daily leaderboard");
        }
        outcome.day = DayText(day);
    }
    // Costs nothing compared with a simulation, whose own score is compared again below.
    if (file.header.score != claim.score) {
        return Refused("the replay says it scored " + std::to_string(file.header.score) +
                       ", not the claimed " + std::to_string(claim.score));
    }
    ReplayLimits limits;
    limits.frames = file.frameCount + 1;
    limits.wallTime = m_wallTimeLimit;
    const std::optional<ReplaySimulation> simulated = m_simulator->simulate(replay, file, limits);
    if (!simulated) {
        return Refused("the replay could not be played again");
    }
    const ReplaySimulation& played = *simulated;
    // Tested before the summary, so a run stopped by a limit is not reported as a round without an
    // end.
    if (played.cutShort) {
        return Refused("the replay took longer to play than any round may");
    }
    if (!played.summary) {
        return Refused("the replay ends before its round does");
    }
    const nlohmann::json& summary = *played.summary;
    // A missing score becomes -1, which no claim from postScore() equals, since those start at 0.
    const std::int64_t score = summary.value("score", std::int64_t(-1));
    if (score != claim.score) {
        return Refused("the round played again scores " + std::to_string(score) +
                       ", not the claimed " + std::to_string(claim.score));
    }
    // The summary counts stages from 1. Its mode is held against the replay's, not the board's,
    // because a daily round may stand on a normal board.
    if (summary.value("stage", 0) != stage + 1 ||
        summary.value("mode", std::string()) != kModes[std::size_t(file.header.mode & 1)]) {
        return Refused("the round played again is not of the leaderboard " + claim.leaderboard);
    }
    outcome.proven = true;
    return outcome;
}

} // namespace skylorn::services
