/*
 * Declares the SQLite implementation of Store. Callers on different threads share one connection,
 * and a mutex admits them one at a time. The connection is opened, migrated and given its prepared
 * statements in the constructor, so an object that exists is ready for use. The destructor undoes
 * this in reverse, statements before connection.
 */
#pragma once

#include "store.h"

#include <filesystem>
#include <memory>
#include <mutex>

// Forward-declared so that files including this header do not need sqlite3.h.
struct sqlite3;

namespace skylorn::services {

// The store in one SQLite file (write-ahead log, every commit synced), the default: an
// operator needs nothing else. One connection serves every thread in turn.
class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& file); // StoreFailure when it cannot open
    ~SqliteStore() override;

    Account findOrCreateAccount(const std::string& keyHash, const std::string& newId,
                                const std::string& newName, std::int64_t nowMs,
                                bool& created) override;
    std::optional<Account> accountByKey(const std::string& keyHash) override;
    void setDisplayName(const std::string& accountId, const std::string& name) override;
    std::optional<ScoreEntry> storedScore(const std::string& accountId,
                                          const std::string& roundId) override;
    bool addScore(const std::string& accountId, const ScoreEntry& entry,
                  std::int64_t nowMs) override;
    std::optional<std::int64_t> rank(const std::string& leaderboard, const std::string& day,
                                     const std::string& accountId) override;
    std::vector<BoardRow> rows(const std::string& leaderboard, const std::string& day,
                               std::int64_t firstRank, std::int64_t count) override;
    AchievementEntry raiseAchievement(const std::string& accountId, const std::string& id,
                                      double progress, std::int64_t nowMs) override;
    std::vector<AchievementEntry> achievements(const std::string& accountId) override;
    std::optional<SavedGame> savedGame(const std::string& accountId,
                                       const std::string& name) override;
    SavedGameCommit commitSavedGame(const std::string& accountId, const std::string& name,
                                    const SavedGame& copy, std::int64_t baseVersion) override;

private:
    // Defined in the source file, which is why the destructor must be defined there too.
    class Statements;

    void migrate();
    // Call with m_mutex held; it does not lock.
    std::optional<SavedGame> selectSaved(const std::string& accountId, const std::string& name);

    // Guards m_db and the statements, whose bindings and cursors are shared state. It is not
    // recursive, so a public method must not call another.
    std::mutex m_mutex;
    // Owned: closed by the destructor, or by the constructor when it fails.
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_statements;
};

} // namespace skylorn::services
