#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skylorn::services {

struct Account {
    std::string id;
    std::string displayName;
};

struct ScoreEntry {
    std::string roundId;
    std::string leaderboard;
    std::string day; // "YYYY-MM-DD" on a daily board, else empty
    std::int64_t score = 0;
};

struct BoardRow {
    std::int64_t rank = 0;
    std::string accountId;
    std::string displayName;
    std::int64_t score = 0;
};

struct AchievementEntry {
    std::string id;
    double progress = 0.0;
    std::optional<std::int64_t> unlockedAtMs;
};

struct SavedGame {
    std::vector<std::uint8_t> data;
    std::string description;
    std::int64_t playedMs = 0;
    std::int64_t version = 0;
};

struct SavedGameCommit {
    SavedGame winner; // what is stored now
    bool conflict = false;
    bool committedWon = true;
};

// A store that could not do what it was asked; nothing of that request was kept.
class StoreFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the services keep, in one interface that the SQLite file and a PostgreSQL
// database both implement with the same schema (migrations.h). Every call is one
// transaction and safe to make from any request thread.
class Store {
public:
    virtual ~Store() = default;

    // The account of that key hash, made with `newId` and `newName` when there is none.
    virtual Account findOrCreateAccount(const std::string& keyHash, const std::string& newId,
                                        const std::string& newName, std::int64_t nowMs,
                                        bool& created) = 0;
    virtual std::optional<Account> accountByKey(const std::string& keyHash) = 0;
    virtual void setDisplayName(const std::string& accountId, const std::string& name) = 0;

    virtual std::optional<ScoreEntry> storedScore(const std::string& accountId,
                                                  const std::string& roundId) = 0;
    // Stores a proven score and raises the account's best on its board; false (and nothing
    // stored) when that round is already there.
    virtual bool addScore(const std::string& accountId, const ScoreEntry& entry,
                          std::int64_t nowMs) = 0;
    // Boards rank each account's best, higher first, of equal scores the earlier first.
    virtual std::optional<std::int64_t> rank(const std::string& leaderboard, const std::string& day,
                                             const std::string& accountId) = 0;
    virtual std::vector<BoardRow> rows(const std::string& leaderboard, const std::string& day,
                                       std::int64_t firstRank, std::int64_t count) = 0;

    // Progress never goes back; 100 unlocks, once.
    virtual AchievementEntry raiseAchievement(const std::string& accountId, const std::string& id,
                                              double progress, std::int64_t nowMs) = 0;
    virtual std::vector<AchievementEntry> achievements(const std::string& accountId) = 0;

    virtual std::optional<SavedGame> savedGame(const std::string& accountId,
                                               const std::string& name) = 0;
    // The copy with the longer play time wins a conflict (a copy committed on a base that
    // is no longer the stored one), the committed one on a tie.
    virtual SavedGameCommit commitSavedGame(const std::string& accountId, const std::string& name,
                                            const SavedGame& copy, std::int64_t baseVersion) = 0;
};

} // namespace skylorn::services
