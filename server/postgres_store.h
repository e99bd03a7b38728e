/*
 * Declares a Store whose data lives behind one database handle, with a mutex beside it. Callers
 * see only the plain value types of the Store interface; the work of connecting, running
 * statements and holding a transaction stays in private helpers and nested classes.
 */
#pragma once

#include "store.h"

#include <mutex>
#include <string>

// libpq's PGconn is a typedef of this struct, so naming it here spares the users of this header
// from including libpq itself.
struct pg_conn;

namespace skylorn::services {

// The store in a PostgreSQL database, for a deployment that outgrows one file: the same
// schema, every statement prepared once at connection. One connection serves every thread
// in turn, and is opened again when the database drops it.
class PostgresStore : public Store {
public:
    explicit PostgresStore(std::string connection); // StoreFailure when it cannot connect
    ~PostgresStore() override;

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
    // Declared without a body, so their definitions can change without recompiling the users of
    // this header.
    class Result;
    class Transaction;

    void connect();
    void ensureConnected();
    void migrate();
    // Result may be incomplete in this declaration, but the body and the callers need its full
    // definition first. Values go in as strings, so numbers have to be turned into text
    // beforehand.
    Result run(const char* statement, std::initializer_list<std::string> values);
    void execute(const char* sql);
    std::optional<SavedGame> selectSaved(const std::string& accountId, const std::string& name,
                                         bool forUpdate);

    std::string m_connection;
    // A mutex cannot be copied, so neither can the store: two objects cannot end up holding the
    // same handle.
    std::mutex m_mutex;
    pg_conn* m_db = nullptr;
};

} // namespace skylorn::services
