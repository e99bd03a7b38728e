#pragma once

#include "platform/game_services.h"
#include "platform/service_catalog.h"
#include "platform/service_requests.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct LocalGameServicesOptions {
    std::filesystem::path file;          // services.db; empty: in memory, for this run only
    std::string playerName;              // who the sign-in screen offers to sign in
    bool acceptSignInAtOnce = false;     // headless runs have nobody to ask
    double timeoutSeconds = 10.0;        // for a request the file stays busy for
    double signInTimeoutSeconds = 120.0; // for the player's answer on the sign-in screen
    ServiceRequests::Clock clock = steadySeconds;
    std::function<std::int64_t()> wallClock; // seconds since 1970; the system's when empty
};

// The game services of a desktop without an online account: the account, its scores,
// achievements and saved games live in one SQLite file of their own beside the game's store,
// as a cloud copy would, and two profiles may share it. Requests are carried out at the next
// poll; one the file is too busy for is tried again each frame until it times out. The
// sign-in screen and the lists are described by screen() for the game to draw.
//
// A file that cannot be opened for writing (read-only, locked, not ours) is left as it is
// and the account lives in memory for the run. A score or an achievement the file does not
// take in time (another program holds it, the disk is full) is kept, said once, and written
// with the next one or at the close; the close is the only time the game waits for the file.
//
// A commit from a copy opened before someone else's commit is kept as a conflict beside the
// newer copy; the next open keeps whichever has been played longer, the later on a tie.
class LocalGameServices : public GameServices {
public:
    LocalGameServices(LocalGameServicesOptions options, ServiceCatalog catalog);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool persistent() const { return m_persistent; } // false: fell back to memory

    void initialise(const GameServicesConfig& config) override;
    bool isSignedIn() const override { return m_signedIn; }
    void signIn(SignedIn done) override;
    void signOut() override;

    void reportScore(std::int64_t score, std::string_view leaderboard, Done done) override;
    void reportAchievement(std::string_view achievement, double progress, Done done) override;
    void showLeaderboards() override;
    void showAchievements() override;

    void setLanguage(std::string_view language) override { m_language = language; }
    const ServiceScreen& screen() const override { return m_screen; }
    void answerScreen(bool accept) override;

    void openSavedGame(std::string_view name, Opened done) override;
    void readSavedGame(int savedGame, Read done) override;
    void commitSavedGame(int savedGame, std::string_view description,
                         std::vector<std::uint8_t> bytes, Done done) override;

    void poll() override { m_requests.poll(); }

private:
    class Database;
    enum class Outcome { Done, Busy, Failed };
    // A score or an achievement's progress on its way to the file.
    struct Record {
        std::uint64_t ticket = 0; // its request's
        bool checked = false;     // its id is known and the player was signed in
        bool isScore = false;
        std::string id; // the leaderboard or the achievement
        std::int64_t score = 0;
        double progress = 0.0;
        std::int64_t time = 0; // when it was reported
    };
    struct OpenGame {
        std::string name;
        std::int64_t version = 0;
        double playedBefore = 0.0; // seconds, as stored when opened
        double openedAt = 0.0;     // clock()
    };

    void later(double timeout, ServiceRequests::Attempt attempt, ServiceRequests::Expire expire);
    std::int64_t now() const;
    bool answerNow(ServiceStatus status, const Done& done) const;
    void endSignInScreen();
    void show(ServiceScreen::Kind kind); // a fresh screen of that kind, with its labels
    void hide();
    std::string screenText(std::string_view key) const;
    const OpenGame* openGame(int savedGame) const;
    void report(Record record, const Done& done);
    bool tryRecord(std::uint64_t ticket, const Done& done);
    std::optional<ServiceStatus> refusal(const Record& record) const;
    Outcome writeRecords(); // every checked record, in one transaction
    void sayRecordsWait();

    LocalGameServicesOptions m_options;
    ServiceCatalog m_catalog;
    std::unique_ptr<Database> m_db;
    ServiceRequests m_requests;
    bool m_persistent = false;
    bool m_signedIn = false;
    bool m_askingSignIn = false;
    std::optional<bool> m_signInAnswer;
    std::string m_language = "ENG";
    ServiceScreen m_screen;
    std::uint64_t m_screenVersion = 0;
    std::vector<OpenGame> m_openGames; // a saved game's handle is its index + 1
    std::vector<Record> m_records;     // reported, not yet in the file
    std::uint64_t m_lastTicket = 0;
    bool m_saidRecordsWait = false;
};

} // namespace sky
