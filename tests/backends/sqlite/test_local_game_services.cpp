/*
 * Exercises the game services that keep the sign-in, scores, achievements and saved games of a
 * local player in an SQLite file. A request takes a callback that is answered from a later poll(),
 * so the helpers make the request, poll and return the answer. Tests move two clocks by hand, one
 * for waiting and playing times and one for calendar dates. Closing the services and opening them
 * again on the same path shows what was kept, while second connections, locks and file modes show
 * what happens when the file cannot be written.
 */
#include "sqlite/local_game_services.h"

#include "core/log.h"
#include "platform/platform.h"
#include "support/file_trouble.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sky::ServiceScreen;
using sky::ServiceStatus;
using ::testing::HasSubstr;

// Noon, local time, of a day in 2026.
std::int64_t noonOf(int month, int day) {
    // std::tm counts years from 1900 and months from 0, so noonOf(11, 1) sets tm_year 126 and
    // tm_mon 10. Noon leaves hours on both sides before the date would change.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    // Negative lets mktime work out whether daylight saving time applies on that day.
    noon.tm_isdst = -1;
    return std::int64_t(std::mktime(&noon));
}

class LocalGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        // Several tests count the captured lines, so none may be left from an earlier test.
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }

    // Each call uses the same path: opening again after a reset acts as a new start of the game,
    // and opening while another is alive acts as a second profile. With acceptAtOnce a sign-in
    // needs no answer on the screen.
    std::unique_ptr<sky::LocalGameServices> open(bool acceptAtOnce = true) {
        sky::LocalGameServicesOptions options;
        options.file = file;
        options.playerName = "ana";
        options.acceptSignInAtOnce = acceptAtOnce;
        options.timeoutSeconds = 10.0;
        options.signInTimeoutSeconds = 60.0;
        // Both clocks are read through this, so a test moves time by changing the members. The
        // services must therefore not outlive the fixture.
        options.clock = [this] { return clock; };
        options.wallClock = [this] { return wallClock; };
        return std::make_unique<sky::LocalGameServices>(std::move(options), catalog);
    }

    void signIn(sky::LocalGameServices& services) {
        // Stays empty until the callback runs, which tells no answer apart from a refusal.
        std::optional<bool> done;
        services.signIn([&](bool success) { done = success; });
        services.poll();
        ASSERT_EQ(done, true);
    }

    ServiceStatus report(sky::LocalGameServices& services, std::int64_t score,
                         const std::string& board) {
        std::optional<ServiceStatus> status;
        services.reportScore(score, board, [&](ServiceStatus s) { status = s; });
        services.poll();
        EXPECT_TRUE(status) << "answered at the poll";
        // The fallback only keeps the return valid; the missing answer has already failed the test
        // above.
        return status.value_or(ServiceStatus::TimedOut);
    }

    // The catalog turns the game's own names into the ids the services accept; a bare name is
    // refused as unknown.
    std::string board(const char* name) const { return catalog.leaderboardId(name); }
    std::string achievement(const char* name) const { return catalog.achievementId(name); }

    // Members are built in this order: file needs folder's path, so folder must stay first.
    skytest::TempFolder folder;
    std::filesystem::path file = folder.path() / "services.db";
    sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
    double clock = 100.0;
    std::int64_t wallClock = noonOf(11, 1);
};

TEST_F(LocalGameServicesTest, TheSignInScreenAsksAndTheAnswerIsRememberedUntilSignOut) {
    auto services = open(false);
    EXPECT_FALSE(services->isSignedIn());
    std::optional<bool> done;
    services->signIn([&](bool success) { done = success; });
    ASSERT_EQ(services->screen().kind, ServiceScreen::Kind::SignIn);
    EXPECT_EQ(services->screen().labels.prompt, "Sign in as ana?");
    EXPECT_EQ(services->screen().labels.accept, "Sign in");
    const std::uint64_t asked = services->screen().version;
    services->poll();
    // Half of the 60 seconds a sign-in may take, so the request must still be open.
    clock += 30.0;
    services->poll();
    EXPECT_FALSE(done) << "the player has not answered yet";

    services->answerScreen(true);
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None);
    // The version has to move even when a screen closes, because a drawer that compares versions
    // would otherwise keep the old one up.
    EXPECT_NE(services->screen().version, asked) << "a drawn screen sees the change";
    EXPECT_FALSE(done) << "not inside the call";
    services->poll();
    EXPECT_EQ(done, true);
    EXPECT_TRUE(services->isSignedIn());
    // Closed before the next open, so that the signed-in state can come from nowhere but the file.
    services.reset();

    services = open(false);
    EXPECT_TRUE(services->isSignedIn()) << "a new start is still signed in";
    done.reset();
    services->signIn([&](bool success) { done = success; });
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None) << "nothing to ask";
    services->poll();
    EXPECT_EQ(done, true);
    services->signOut();
    EXPECT_FALSE(services->isSignedIn());
    services.reset();
    // The temporary services sign nobody in: a sign-out is remembered across a start just as a
    // sign-in is.
    EXPECT_FALSE(open(false)->isSignedIn());
}

TEST_F(LocalGameServicesTest, CancellingOrNotAnsweringTheSignInFails) {
    struct Case {
        const char* name;
        bool cancel;
        double wait;
    };
    // Both cases share one file. The second can start signed out because a failed sign-in leaves
    // nothing behind. Its 60 seconds are the whole sign-in timeout.
    for (const Case c : {Case{"Cancel", true, 0.0}, Case{"NoAnswer", false, 60.0}}) {
        auto services = open(false);
        int answers = 0;
        std::optional<bool> done;
        services->signIn([&](bool success) {
            done = success;
            ++answers;
        });
        if (c.cancel) {
            services->answerScreen(false);
        }
        clock += c.wait;
        services->poll();
        // A second poll would expose a callback that is run twice.
        services->poll();
        EXPECT_EQ(done, false) << c.name;
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_FALSE(services->isSignedIn()) << c.name;
        EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None) << c.name;
    }
}

TEST_F(LocalGameServicesTest, ReportsAnswerOnceAtTheNextPollAndOnlyKnownIdsOfASignedInPlayer) {
    auto services = open();
    const std::string normal = board("leaderboard_normal_mode__1");
    // This 12 must leave no trace: the board's best is checked to be 15 at the end.
    EXPECT_EQ(report(*services, 12, normal), ServiceStatus::NotSignedIn);
    signIn(*services);
    struct Case {
        const char* name;
        std::string board;
        ServiceStatus status;
    };
    for (const Case& c :
         {Case{"Known", normal, ServiceStatus::Success},
          Case{"GameNameInsteadOfId", "leaderboard_normal_mode__1", ServiceStatus::UnknownId},
          Case{"Injection", "x'; DROP TABLE scores; --", ServiceStatus::UnknownId}}) {
        int answers = 0;
        std::optional<ServiceStatus> status;
        services->reportScore(15, c.board, [&](ServiceStatus s) {
            status = s;
            ++answers;
        });
        // The answer, even a refusal, comes from the poll and not from inside the call, so callers
        // need not expect to be re-entered.
        EXPECT_EQ(answers, 0) << c.name;
        services->poll();
        services->poll();
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("no leaderboard \"leaderboard_normal"));

    std::optional<ServiceStatus> unknown;
    services->reportAchievement("achievement_ill_be_back", 100.0,
                                [&](ServiceStatus s) { unknown = s; });
    // The same achievement by its id this time, and without a callback: a report may go
    // unanswered.
    services->reportAchievement(achievement("achievement_ill_be_back"), 100.0, nullptr);
    services->poll();
    EXPECT_EQ(unknown, ServiceStatus::UnknownId);
    services->showLeaderboards();
    ASSERT_EQ(services->screen().boards.size(), 6u);
    EXPECT_EQ(services->screen().boards[0].best, 15) << "only the signed-in report counted";
}

TEST_F(LocalGameServicesTest, ARequestTheFileStaysBusyForTimesOutAndTheNextOneGoesThrough) {
    auto services = open();
    signIn(*services);
    sqlite3* other = nullptr; // another profile in the middle of a write
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes SQLite's single write lock at once, without writing anything, so the services' own
    // write finds the file busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int answers = 0;
    std::optional<ServiceStatus> status;
    services->reportScore(30, board("leaderboard_daily_play__2"), [&](ServiceStatus s) {
        status = s;
        ++answers;
    });
    services->poll();
    // With the 10 second timeout, 9.9 seconds is still inside the wait; the 0.1 added below
    // reaches the limit exactly and ends it.
    clock += 9.9;
    services->poll();
    EXPECT_FALSE(status) << "still trying";
    clock += 0.1;
    services->poll();
    services->poll();
    EXPECT_EQ(status, ServiceStatus::TimedOut);
    EXPECT_EQ(answers, 1);
    // Gives the write lock back, so the following report must succeed with the same services
    // object.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(report(*services, 31, board("leaderboard_daily_play__2")), ServiceStatus::Success);
}

// What another connection finds in the file: the first column of the query's first row.
std::int64_t countInFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A separate read-only connection sees what was committed to the file, not what the services
    // still hold in memory.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // Stays -1 if the query fails or has no row, a value no count can have. A NULL result, such as
    // max() over an empty table, reads as 0 instead.
    std::int64_t value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

std::int64_t lines(std::string_view log) {
    return std::count(log.begin(), log.end(), '\n');
}

// The sqlite3 shell's BEGIN EXCLUSIVE for longer than a request waits costs no score once
// it lets go: what did not go in time goes with the next report, or at the close.
TEST_F(LocalGameServicesTest, ReportsTheFileDoesNotTakeInTimeAreKeptUntilItIsFree) {
    // Two ways for kept reports to get out: another report after the lock is gone, or closing the
    // services with no further request.
    for (const bool anotherReport : {true, false}) {
        SCOPED_TRACE(anotherReport ? "the next report" : "the close");
        // The second round would otherwise find the first round's rows and its counts would be
        // off.
        std::filesystem::remove(file);
        auto services = open();
        signIn(*services);
        // From here on the log holds just what the lock causes, which makes the count of one line
        // below meaningful.
        sky::clearCapturedLog();
        // Resetting the returned object lets the file go again.
        std::unique_ptr<skytest::Undo> holder = skytest::heldByAnotherProgram(file);
        std::optional<ServiceStatus> status;
        services->reportScore(30, board("leaderboard_normal_mode__2"),
                              [&](ServiceStatus s) { status = s; });
        services->reportAchievement(achievement("achievement_ill_be_back"), 100.0, nullptr);
        services->poll();
        // The full timeout passes, so the caller is told TimedOut although the score itself is
        // kept for later.
        clock += 10.0;
        services->poll();
        EXPECT_EQ(status, ServiceStatus::TimedOut);
        EXPECT_EQ(countInFile(file, "SELECT count(*) FROM scores"), 0);
        const std::string said(sky::capturedLog());
        // Two requests met the lock, a score and an achievement, yet the log gets one line.
        EXPECT_EQ(lines(said), 1) << "said once: " << said;
        EXPECT_THAT(said, HasSubstr(file.string() + " is locked by another program"));
        holder.reset();
        if (anotherReport) {
            EXPECT_EQ(report(*services, 12, board("leaderboard_daily_play__2")),
                      ServiceStatus::Success);
            // The kept 30 and the new 12: one successful report carries the waiting ones into the
            // file with it.
            EXPECT_EQ(countInFile(file, "SELECT count(*) FROM scores"), 2);
            EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("takes writes again"));
        }
        services.reset();
        // In the close round this is the first chance for the 30 to be written, as nothing was
        // polled after the lock went. In both rounds the achievement was reported without a
        // callback and must arrive too.
        EXPECT_EQ(countInFile(file, "SELECT max(score) FROM scores"), 30);
        EXPECT_EQ(countInFile(file, "SELECT count(*) FROM achievements WHERE unlock_time"), 1);
    }
}

TEST_F(LocalGameServicesTest, ReportsMadeJustBeforeTheCloseReachTheFileWhenTheyWouldHaveGone) {
    auto services = open();
    signIn(*services);
    services->reportScore(25, board("leaderboard_normal_mode__1"), nullptr);
    services->reportScore(26, "no such board", nullptr);
    services->reportAchievement(achievement("achievement_i_am_a_machine"), 100.0, nullptr);
    // No poll comes between the reports and the close, so closing has to write them itself. The
    // report for the unknown board is dropped, as a poll would have done, which leaves one score
    // out of two.
    services.reset();
    EXPECT_EQ(countInFile(file, "SELECT count(*) FROM scores"), 1);
    EXPECT_EQ(countInFile(file, "SELECT max(score) FROM scores"), 25);
    EXPECT_EQ(countInFile(file, "SELECT count(*) FROM achievements"), 1);
}

TEST_F(LocalGameServicesTest, AFileStillHeldAtTheCloseSaysHowManyReportsAreLost) {
    auto services = open();
    signIn(*services);
    std::unique_ptr<skytest::Undo> holder = skytest::heldByAnotherProgram(file);
    services->reportScore(25, board("leaderboard_normal_mode__1"), nullptr);
    services->reportAchievement(achievement("achievement_i_am_a_machine"), 100.0, nullptr);
    services->poll();
    // The order matters: the services close while the lock is still held, and the lock goes only
    // afterwards. The other way round, the reports would be written at the close.
    services.reset();
    holder.reset();
    EXPECT_EQ(countInFile(file, "SELECT count(*) FROM scores"), 0);
    const std::string log(sky::capturedLog());
    // Covers the whole test, since the log was last cleared in SetUp: neither the sign-in nor the
    // poll under the lock adds a line.
    EXPECT_EQ(lines(log), 1) << log;
    // The 2 is one score plus one achievement.
    EXPECT_THAT(log, HasSubstr("locked by another program at the close; 2 scores and "
                               "achievements of this run are lost"));
}

TEST_F(LocalGameServicesTest, TheLeaderboardScreenShowsEachBoardsBestTodaysBestAndTheTopTen) {
    auto services = open();
    signIn(*services);
    const std::string stage2 = board("leaderboard_normal_mode__2");
    // Eleven scores, 10 to 110, go in on the day before; the 45 and 20 that follow are dated
    // today. The top ten is then 110, 100, 90, 80, 70, 60, 50, 45, 40, 30, so 45 sits at index 7
    // and 30 comes last, while both 20s and the 10 fall off.
    wallClock = noonOf(10, 31);
    for (int score = 1; score <= 11; ++score) {
        ASSERT_EQ(report(*services, score * 10, stage2), ServiceStatus::Success);
    }
    wallClock = noonOf(11, 1);
    ASSERT_EQ(report(*services, 45, stage2), ServiceStatus::Success);
    ASSERT_EQ(report(*services, 20, stage2), ServiceStatus::Success);
    // Set before the screen is shown, as its labels and titles are filled in that language.
    services->setLanguage("ITA");
    services->showLeaderboards();

    const ServiceScreen& screen = services->screen();
    ASSERT_EQ(screen.kind, ServiceScreen::Kind::Leaderboards);
    ASSERT_EQ(screen.boards.size(), 6u);
    const ServiceScreen::Board& shown = screen.boards[1];
    EXPECT_EQ(screen.labels.heading, "Classifiche");
    EXPECT_EQ(screen.labels.today, "Oggi");
    EXPECT_EQ(shown.title, "Modalità normale · Livello 2");
    EXPECT_EQ(shown.best, 110);
    // Today's best is 45 although the overall best, 110, is from the day before: the date is taken
    // from wallClock at the report.
    EXPECT_EQ(shown.todayBest, 45);
    ASSERT_EQ(shown.top.size(), 10u);
    EXPECT_EQ(shown.top.front().score, 110);
    EXPECT_EQ(shown.top.front().date, "2026-10-31");
    EXPECT_EQ(shown.top[6].score, 50);
    EXPECT_EQ(shown.top[7].score, 45);
    EXPECT_EQ(shown.top[7].date, "2026-11-01");
    EXPECT_EQ(shown.top.back().score, 30);
    // Empty rather than 0, so a screen can tell a board nobody played from a score of zero.
    EXPECT_FALSE(screen.boards[0].best) << "a board without scores has no best";
    EXPECT_FALSE(screen.boards[0].todayBest);
    services->answerScreen(false);
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None);
}

TEST_F(LocalGameServicesTest, AchievementProgressNeverGoesBackAndUnlocksOnceAtFull) {
    auto services = open();
    signIn(*services);
    const std::string machine = achievement("achievement_i_am_a_machine");
    const std::string unite = achievement("achievement_quorvans_unite");
    wallClock = noonOf(3, 5);
    // The lower second report must not pull the first back: 40 then 20 stays at 40.
    for (const double progress : {40.0, 20.0}) {
        services->reportAchievement(unite, progress, nullptr);
    }
    services->reportAchievement(machine, 100.0, nullptr);
    services->poll();
    wallClock = noonOf(3, 6);
    // A day after the unlock, 250 must be cut to 100 and 10 ignored, and neither may move the
    // unlock date from 5 March to 6 March.
    services->reportAchievement(machine, 250.0, nullptr);
    services->reportAchievement(machine, 10.0, nullptr);
    services->poll();
    services->setLanguage("POR-BRA");
    services->showAchievements();

    const ServiceScreen& screen = services->screen();
    ASSERT_EQ(screen.kind, ServiceScreen::Kind::Achievements);
    // Every achievement of the catalog is listed, including those never reported, which show as
    // locked with progress 0.
    ASSERT_EQ(screen.achievements.size(), catalog.achievements().size());
    const ServiceScreen::Achievement& first = screen.achievements[0];
    EXPECT_EQ(first.title, "Eu sou uma máquina");
    EXPECT_DOUBLE_EQ(first.progress, 100.0);
    EXPECT_EQ(first.unlockedDate, "2026-03-05") << "the first unlock's date stays";
    EXPECT_EQ(first.status, "Desbloqueada em 2026-03-05");
    EXPECT_EQ(screen.achievements[1].status, "Bloqueada");
    const ServiceScreen::Achievement& last = screen.achievements.back();
    EXPECT_DOUBLE_EQ(last.progress, 40.0);
    EXPECT_TRUE(last.unlockedDate.empty());
    EXPECT_DOUBLE_EQ(screen.achievements[1].progress, 0.0) << "never reported: locked";
}

TEST_F(LocalGameServicesTest, ScreensAreShownOnlyToASignedInPlayer) {
    auto services = open();
    services->showLeaderboards();
    services->showAchievements();
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None);
}

// Keeps a handle together with the services that gave it out; the tests use it on no other
// instance.
struct SavedGame {
    std::unique_ptr<sky::LocalGameServices> services;
    int handle = 0;
};

class LocalSavedGames : public LocalGameServicesTest {
protected:
    SavedGame openSaved() {
        SavedGame game{open(), 0};
        signIn(*game.services);
        std::optional<ServiceStatus> status;
        // The callback writes into the local game by reference, so it has to run before this
        // function returns; the poll below sees to that.
        game.services->openSavedGame("Skylorn", [&](ServiceStatus s, int handle) {
            status = s;
            game.handle = handle;
        });
        game.services->poll();
        EXPECT_EQ(status, ServiceStatus::Success);
        return game;
    }

    std::string read(SavedGame& game) {
        std::optional<std::string> text;
        game.services->readSavedGame(game.handle,
                                     [&](ServiceStatus s, std::vector<std::uint8_t> bytes) {
                                         EXPECT_EQ(s, ServiceStatus::Success);
                                         text = std::string(bytes.begin(), bytes.end());
                                     });
        game.services->poll();
        // A new saved game reads as an empty string, so a read that was never answered needs a
        // text of its own.
        return text.value_or("(no answer)");
    }

    ServiceStatus commit(SavedGame& game, const std::string& text) {
        std::optional<ServiceStatus> status;
        game.services->commitSavedGame(game.handle, "Saved game at noon",
                                       std::vector<std::uint8_t>(text.begin(), text.end()),
                                       [&](ServiceStatus s) { status = s; });
        game.services->poll();
        // No answer shows up as a failed commit in the caller's check.
        return status.value_or(ServiceStatus::TimedOut);
    }
};

TEST_F(LocalSavedGames, ANewSavedGameReadsEmptyAndACommitIsThereForTheNextOpen) {
    SavedGame game = openSaved();
    EXPECT_EQ(read(game), "");
    ASSERT_EQ(commit(game, "-5-0-0"), ServiceStatus::Success);
    // The handle stays usable after a commit, and the second commit from the same copy replaces
    // the first without counting as a conflict.
    ASSERT_EQ(commit(game, "-6-0-0"), ServiceStatus::Success) << "the same copy commits again";
    game.services.reset();
    SavedGame later = openSaved();
    EXPECT_EQ(read(later), "-6-0-0");

    std::optional<ServiceStatus> status;
    // A handle that was not given out is answered with an error at the poll, like an unknown
    // board.
    later.services->readSavedGame(later.handle + 7,
                                  [&](ServiceStatus s, std::vector<std::uint8_t>) { status = s; });
    later.services->poll();
    EXPECT_EQ(status, ServiceStatus::UnknownId);
}

TEST_F(LocalSavedGames, AConflictBetweenTwoProfilesKeepsTheCopyPlayedLonger) {
    struct Case {
        const char* name;
        double firstPlays;
        double secondPlays;
        const char* kept;
    };
    // Both profiles open the same state and then commit, first before second in both cases. The
    // second case commits at start + 50 and then sets the clock back to start + 5, so the copy
    // written last is the one played less. Keeping "first" there shows that playing time decides,
    // not the order of writing.
    for (const Case c : {Case{"SecondPlayedLonger", 5.0, 50.0, "second"},
                         Case{"FirstPlayedLonger", 50.0, 5.0, "first"}}) {
        std::filesystem::remove(file);
        SavedGame first = openSaved();
        SavedGame second = openSaved();
        const double start = clock;
        clock = start + c.firstPlays;
        ASSERT_EQ(commit(first, "first"), ServiceStatus::Success) << c.name;
        clock = start + c.secondPlays;
        ASSERT_EQ(commit(second, "second"), ServiceStatus::Success) << c.name;
        EXPECT_EQ(read(first), "first") << c.name << ": the conflict waits for the next open";
        // Both have to be closed before the open that settles the conflict, so that its result
        // comes from the file.
        first.services.reset();
        second.services.reset();
        SavedGame settled = openSaved();
        EXPECT_EQ(read(settled), c.kept) << c.name;
        clock = start;
    }
}

// The player's own file with its write bits off: as the store treats one, it is left
// exactly as it is, one line says so, and the account lives in memory for the run.
TEST_F(LocalGameServicesTest, AReadOnlyFileIsLeftAsItIsAndTheAccountLivesInMemory) {
    {
        // The inner block closes the services before the bytes are read, so the copy taken for
        // comparison is the file at rest.
        auto services = open();
        signIn(*services);
        ASSERT_EQ(report(*services, 9, board("leaderboard_normal_mode__1")),
                  ServiceStatus::Success);
    }
    const auto bytes = [this] {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string before = bytes();
    sky::clearCapturedLog();
    // The folder itself stays writable for everyone, so missing side files at the end mean that
    // none were left there, not that the folder refused them.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    {
        // Declared before the services and so destroyed after them: the file is still read-only
        // while they close.
        const std::unique_ptr<skytest::Undo> readOnly = skytest::withMode(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                      std::filesystem::perms::others_read);
        if (!readOnly) {
            GTEST_SKIP() << "running as root without leave to take another user's id";
        }
        auto services = open();
        EXPECT_FALSE(services->persistent());
        signIn(*services);
        // Repeated reports and polls would multiply a warning given per write; the log must still
        // hold one line.
        for (int round = 0; round < 5; ++round) {
            EXPECT_EQ(report(*services, 10 + round, board("leaderboard_normal_mode__1")),
                      ServiceStatus::Success)
                << "kept in memory";
            services->reportAchievement(achievement("achievement_i_am_a_machine"), 100.0, nullptr);
            services->poll();
        }
    }
    const std::string log(sky::capturedLog());
    EXPECT_EQ(lines(log), 1) << "one line: " << log;
    EXPECT_THAT(log, HasSubstr(file.string() + " is read-only"));
    // SQLite puts these two files beside a database in write-ahead mode, so finding one would mean
    // the read-only file had been opened that way and something left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "services.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "services.db-shm"));
    // Compared as a plain condition, so a mismatch does not print the binary contents.
    EXPECT_TRUE(bytes() == before) << "the file is as it was";
}

TEST_F(LocalGameServicesTest, AFileThatCannotBeUsedLeavesTheAccountInMemoryForTheRun) {
    // SQLite cannot open a folder as a database, which makes the open fail whichever user runs the
    // test.
    std::filesystem::create_directories(file); // a folder where the file should be
    auto services = open();
    EXPECT_FALSE(services->persistent());
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("will not be kept"));
    // Signing in and reporting work as usual without a file; what is lost is the keeping after the
    // run.
    signIn(*services);
    EXPECT_EQ(report(*services, 3, board("leaderboard_normal_mode__3")), ServiceStatus::Success);
}

} // namespace
