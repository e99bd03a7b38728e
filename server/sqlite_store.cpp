/*
 * Keeps accounts, scores, achievements and saved games in SQLite through one connection and a
 * fixed set of prepared statements. Each public method takes the mutex, opens a Run on a
 * statement, binds its values, steps it and copies the columns out before the Run rewinds it.
 * Writes that need more than one statement sit in a Transaction, so an early return or an
 * exception undoes them. SQLite errors surface as StoreFailure. The constructor must migrate the
 * schema before it prepares the statements, because preparing fails on a table that does not exist
 * yet.
 */
#include "sqlite_store.h"

#include "migrations.h"

#include <sqlite3.h>

#include <span>
#include <string_view>

namespace skylorn::services {

namespace {

// sqlite3_errmsg describes the latest call on the connection, so call this before touching the
// connection again.
[[noreturn]] void Fail(sqlite3* db, std::string_view doing) {
    throw StoreFailure(std::string(doing) + ": " + sqlite3_errmsg(db));
}

// A prepared statement, finalised with its owner.
class Prepared {
public:
    Prepared(sqlite3* db, const char* sql) : m_db(db) {
        // The persistent flag tells SQLite that the statement will be kept and reused. When
        // preparing fails the handle is left null, so throwing from the constructor leaks nothing.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
            SQLITE_OK) {
            Fail(db, "preparing a statement");
        }
    }
    ~Prepared() { sqlite3_finalize(m_statement); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    sqlite3* db() const { return m_db; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// One run of a prepared statement: binds its values, steps it, rewinds it on the way out.
class Run {
public:
    // Keeps a reference, so the Prepared must outlive the Run. Two Runs on one statement at a time
    // would share its cursor and bindings.
    explicit Run(const Prepared& statement) : m_prepared(statement), m_s(statement.get()) {}
    ~Run() {
        // Reset alone keeps the old bindings, so they are cleared too; otherwise a value left
        // unbound next time would silently reuse this one. Reset repeats an error that step() has
        // already thrown, so its result is ignored.
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the bytes at once, so the caller's string may go away before step().
    Run& text(int index, std::string_view value) {
        return bound(
            sqlite3_bind_text(m_s, index, value.data(), int(value.size()), SQLITE_TRANSIENT));
    }
    Run& integer(int index, std::int64_t value) {
        return bound(sqlite3_bind_int64(m_s, index, value));
    }
    Run& real(int index, double value) { return bound(sqlite3_bind_double(m_s, index, value)); }
    Run& blob(int index, std::span<const std::uint8_t> value) {
        return bound(sqlite3_bind_blob64(m_s, index, value.data(), value.size(), SQLITE_TRANSIENT));
    }
    // True while there is a row to read.
    bool step() {
        const int result = sqlite3_step(m_s);
        if (result == SQLITE_ROW) {
            return true;
        }
        // Anything but a row or the end throws, including a lock still held by another connection
        // when the busy timeout runs out.
        if (result != SQLITE_DONE) {
            Fail(m_prepared.db(), "running a statement");
        }
        return false;
    }
    std::int64_t integerAt(int column) const { return sqlite3_column_int64(m_s, column); }
    double realAt(int column) const { return sqlite3_column_double(m_s, column); }
    bool nullAt(int column) const { return sqlite3_column_type(m_s, column) == SQLITE_NULL; }
    std::string textAt(int column) const {
        const auto* text = sqlite3_column_text(m_s, column);
        // The length is asked for after the text, since fetching the text may convert the value
        // and change its size. Using it keeps any zero bytes inside the text. NULL becomes an
        // empty string.
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  std::size_t(sqlite3_column_bytes(m_s, column)))
                    : std::string();
    }
    std::vector<std::uint8_t> blobAt(int column) const {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_s, column));
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, and both
        // become an empty vector.
        return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(m_s, column))
                    : std::vector<std::uint8_t>();
    }

private:
    Run& bound(int result) {
        if (result != SQLITE_OK) {
            Fail(m_prepared.db(), "binding a value");
        }
        return *this;
    }

    const Prepared& m_prepared;
    sqlite3_stmt* m_s;
};

// Runs every statement in the text, so one migration may hold several. The SQL itself becomes the
// start of the error message.
void Execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(db, sql);
    }
}

// Rolls back unless committed, so a failure half-way keeps nothing.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so no other connection can write between a read
    // in this transaction and the write that depends on it.
    explicit Transaction(sqlite3* db) : m_db(db) { Execute(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!m_done) {
            // Calls SQLite directly rather than through Execute, because an exception leaving a
            // destructor would end the program.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        Execute(m_db, "COMMIT");
        // Set only after COMMIT succeeds, so a failed commit is still rolled back.
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

} // namespace

// The statements kept for the life of the connection. They must be destroyed before it is closed.
class SqliteStore::Statements {
public:
    explicit Statements(sqlite3* db)
        : accountByKey(db, "SELECT id, display_name FROM accounts WHERE key_hash = ?1"),
          accountInsert(db, "INSERT INTO accounts (id, key_hash, display_name, created_ms) "
                            "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (key_hash) DO NOTHING"),
          nameUpdate(db, "UPDATE accounts SET display_name = ?2 WHERE id = ?1"),
          scoreSelect(db, "SELECT board, day, score FROM scores WHERE account_id = ?1 AND "
                          "round_id = ?2"),
          scoreInsert(db, "INSERT INTO scores (account_id, round_id, board, day, score, "
                          "posted_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                          "ON CONFLICT (account_id, round_id) DO NOTHING"),
          bestUpsert(db, "INSERT INTO bests (board, day, account_id, score, posted_ms) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, day, account_id) "
                         "DO UPDATE SET score = excluded.score, posted_ms = excluded.posted_ms "
                         "WHERE excluded.score > bests.score"),
          rank(db, "SELECT 1 + (SELECT count(*) FROM bests o WHERE o.board = b.board AND "
                   "o.day = b.day AND (o.score > b.score OR (o.score = b.score AND "
                   "(o.posted_ms < b.posted_ms OR (o.posted_ms = b.posted_ms AND "
                   "o.account_id < b.account_id))))) FROM bests b WHERE b.board = ?1 AND "
                   "b.day = ?2 AND b.account_id = ?3"),
          rows(db, "SELECT b.account_id, a.display_name, b.score FROM bests b JOIN accounts a "
                   "ON a.id = b.account_id WHERE b.board = ?1 AND b.day = ?2 "
                   "ORDER BY b.score DESC, b.posted_ms, b.account_id LIMIT ?4 OFFSET ?3"),
          achievementUpsert(
              db, "INSERT INTO achievements (account_id, id, progress, unlocked_ms) "
                  "VALUES (?1, ?2, ?3, CASE WHEN ?3 >= 100 THEN ?4 END) "
                  "ON CONFLICT (account_id, id) DO UPDATE SET "
                  "progress = max(achievements.progress, excluded.progress), "
                  "unlocked_ms = coalesce(achievements.unlocked_ms, excluded.unlocked_ms)"),
          achievementSelect(db, "SELECT id, progress, unlocked_ms FROM achievements "
                                "WHERE account_id = ?1 AND id = ?2"),
          achievementList(db, "SELECT id, progress, unlocked_ms FROM achievements "
                              "WHERE account_id = ?1 ORDER BY id"),
          savedSelect(db, "SELECT data, description, played_ms, version FROM saved_games "
                          "WHERE account_id = ?1 AND name = ?2"),
          savedUpsert(db, "INSERT INTO saved_games (account_id, name, data, description, "
                          "played_ms, version) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                          "ON CONFLICT (account_id, name) DO UPDATE SET data = excluded.data, "
                          "description = excluded.description, played_ms = excluded.played_ms, "
                          "version = excluded.version") {}

    // accountInsert skips only a repeated key_hash; a clash on another unique column still fails.
    Prepared accountByKey, accountInsert, nameUpdate;
    // bestUpsert replaces a best only with a strictly higher score, so equalling it keeps the
    // earlier posting time and the place won by it. rank counts the entries ahead: higher score,
    // then earlier posting, then smaller account id. With 900 posted at 10, 900 at 20 and 700, the
    // ranks are 1, 2 and 3. The ORDER BY of rows follows the same rule, and the two must change
    // together or the ranks will disagree.
    Prepared scoreSelect, scoreInsert, bestUpsert, rank, rows;
    // achievementUpsert never lowers progress or moves an unlock time. Reports of 40, then 100 at
    // time 5000, then 30 leave 100 unlocked at 5000: the CASE gives NULL below 100, and coalesce
    // keeps the first time set.
    Prepared achievementUpsert, achievementSelect, achievementList;
    Prepared savedSelect, savedUpsert;
};

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    // NOMUTEX turns off SQLite's own lock on the connection, so m_mutex has to cover its use once
    // the store is shared between threads.
    if (sqlite3_open_v2(file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle that must be closed. The message is copied
        // first because its memory belongs to that handle.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StoreFailure("opening " + file.string() + ": " + message);
    }
    try {
        // Waits up to five seconds for another connection's lock. Set first, so the steps below
        // wait as well.
        sqlite3_busy_timeout(m_db, 5000);
        Execute(m_db, "PRAGMA journal_mode = WAL");
        // An acknowledged score must outlive a power cut, not only a killed process.
        Execute(m_db, "PRAGMA synchronous = FULL");
        // Off by default on each connection, and ignored inside a transaction, so it has to come
        // before migrate() opens one.
        Execute(m_db, "PRAGMA foreign_keys = ON");
        migrate();
        m_statements = std::make_unique<Statements>(m_db);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the cleanup is repeated
        // here. Statements go first: sqlite3_close refuses a connection that still has unfinalised
        // ones.
        m_statements.reset();
        sqlite3_close(m_db);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    m_statements.reset();
    sqlite3_close(m_db);
}

void SqliteStore::migrate() {
    Execute(m_db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // The version is read under the write lock, so two processes starting on one file cannot both
    // apply a step. All steps share this transaction: if step 4 fails, step 3 is undone with it. A
    // step's SQL must therefore not begin or commit a transaction itself.
    Transaction transaction(m_db);
    std::int64_t applied = 0;
    {
        const Prepared current(m_db, "SELECT coalesce(max(version), 0) FROM schema_version");
        // Closed at the end of this block, since an open read could block a step that drops a
        // table.
        Run run(current);
        if (run.step()) {
            applied = run.integerAt(0);
        }
    }
    const Prepared record(m_db, "INSERT INTO schema_version (version) VALUES (?1)");
    for (const Migration& step : Migrations()) {
        // With version 2 applied, steps 3 and 4 run. A new step needs a number above the highest
        // already applied, or existing files will skip it.
        if (step.version <= applied) {
            continue;
        }
        Execute(m_db, std::string(step.sqlite).c_str());
        // The temporary Run ends with this line, which rewinds the statement for the next step.
        Run(record).integer(1, step.version).step();
    }
    transaction.commit();
}

// Inserts first and then reads by key, so a known key and a new one take the same path. For a
// known key newId and newName go unused, and the stored id and name are returned.
Account SqliteStore::findOrCreateAccount(const std::string& keyHash, const std::string& newId,
                                         const std::string& newName, std::int64_t nowMs,
                                         bool& created) {
    const std::lock_guard lock(m_mutex);
    Transaction transaction(m_db);
    {
        Run insert(m_statements->accountInsert);
        insert.text(1, newId).text(2, keyHash).text(3, newName).integer(4, nowMs).step();
    }
    // Zero when the key was already there and the insert did nothing. Read before any other write
    // changes the count.
    created = sqlite3_changes(m_db) > 0;
    Run select(m_statements->accountByKey);
    select.text(1, keyHash);
    if (!select.step()) {
        throw StoreFailure("an account just made is not there");
    }
    Account account{select.textAt(0), select.textAt(1)};
    transaction.commit();
    return account;
}

std::optional<Account> SqliteStore::accountByKey(const std::string& keyHash) {
    const std::lock_guard lock(m_mutex);
    Run select(m_statements->accountByKey);
    select.text(1, keyHash);
    if (!select.step()) {
        return std::nullopt;
    }
    return Account{select.textAt(0), select.textAt(1)};
}

void SqliteStore::setDisplayName(const std::string& accountId, const std::string& name) {
    const std::lock_guard lock(m_mutex);
    // An unknown account id matches no row and passes without an error.
    Run(m_statements->nameUpdate).text(1, accountId).text(2, name).step();
}

std::optional<ScoreEntry> SqliteStore::storedScore(const std::string& accountId,
                                                   const std::string& roundId) {
    const std::lock_guard lock(m_mutex);
    Run select(m_statements->scoreSelect);
    select.text(1, accountId).text(2, roundId);
    if (!select.step()) {
        return std::nullopt;
    }
    return ScoreEntry{roundId, select.textAt(0), select.textAt(1), select.integerAt(2)};
}

bool SqliteStore::addScore(const std::string& accountId, const ScoreEntry& entry,
                           std::int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    Transaction transaction(m_db);
    Run(m_statements->scoreInsert)
        .text(1, accountId)
        .text(2, entry.roundId)
        .text(3, entry.leaderboard)
        .text(4, entry.day)
        .integer(5, entry.score)
        .integer(6, nowMs)
        .step();
    // This account has already recorded the round: the first score stands, the best is not
    // touched, and the empty transaction rolls back.
    if (sqlite3_changes(m_db) == 0) {
        return false;
    }
    // Each new round stays in scores, but a 450 after a best of 500 leaves the best as it is.
    Run(m_statements->bestUpsert)
        .text(1, entry.leaderboard)
        .text(2, entry.day)
        .text(3, accountId)
        .integer(4, entry.score)
        .integer(5, nowMs)
        .step();
    transaction.commit();
    return true;
}

std::optional<std::int64_t> SqliteStore::rank(const std::string& leaderboard,
                                              const std::string& day,
                                              const std::string& accountId) {
    const std::lock_guard lock(m_mutex);
    Run select(m_statements->rank);
    select.text(1, leaderboard).text(2, day).text(3, accountId);
    // No row means the account has no best on this board and day.
    if (!select.step()) {
        return std::nullopt;
    }
    return select.integerAt(0);
}

std::vector<BoardRow> SqliteStore::rows(const std::string& leaderboard, const std::string& day,
                                        std::int64_t firstRank, std::int64_t count) {
    const std::lock_guard lock(m_mutex);
    Run select(m_statements->rows);
    // Ranks start at 1 and offsets at 0: firstRank 11 with count 10 skips ten rows and returns
    // ranks 11 to 20. firstRank must be at least 1, and SQLite takes a negative count as no limit.
    select.text(1, leaderboard).text(2, day).integer(3, firstRank - 1).integer(4, count);
    std::vector<BoardRow> rows;
    for (std::int64_t rank = firstRank; select.step(); ++rank) {
        rows.push_back({rank, select.textAt(0), select.textAt(1), select.integerAt(2)});
    }
    return rows;
}

AchievementEntry SqliteStore::raiseAchievement(const std::string& accountId, const std::string& id,
                                               double progress, std::int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    Transaction transaction(m_db);
    Run(m_statements->achievementUpsert)
        .text(1, accountId)
        .text(2, id)
        .real(3, progress)
        .integer(4, nowMs)
        .step();
    // Reads the row back because the stored progress may be higher than the one reported.
    Run select(m_statements->achievementSelect);
    select.text(1, accountId).text(2, id);
    if (!select.step()) {
        throw StoreFailure("an achievement just reported is not there");
    }
    AchievementEntry entry{select.textAt(0), select.realAt(1), std::nullopt};
    // integerAt would turn NULL into 0, which would look like an unlock at time zero.
    if (!select.nullAt(2)) {
        entry.unlockedAtMs = select.integerAt(2);
    }
    transaction.commit();
    return entry;
}

std::vector<AchievementEntry> SqliteStore::achievements(const std::string& accountId) {
    const std::lock_guard lock(m_mutex);
    Run select(m_statements->achievementList);
    select.text(1, accountId);
    std::vector<AchievementEntry> list;
    while (select.step()) {
        AchievementEntry& entry = list.emplace_back();
        entry.id = select.textAt(0);
        entry.progress = select.realAt(1);
        if (!select.nullAt(2)) {
            entry.unlockedAtMs = select.integerAt(2);
        }
    }
    return list;
}

// Takes no lock itself: the caller must hold m_mutex. commitSavedGame uses this rather than
// savedGame, which would lock the same non-recursive mutex again.
std::optional<SavedGame> SqliteStore::selectSaved(const std::string& accountId,
                                                  const std::string& name) {
    Run select(m_statements->savedSelect);
    select.text(1, accountId).text(2, name);
    if (!select.step()) {
        return std::nullopt;
    }
    return SavedGame{select.blobAt(0), select.textAt(1), select.integerAt(2), select.integerAt(3)};
}

std::optional<SavedGame> SqliteStore::savedGame(const std::string& accountId,
                                                const std::string& name) {
    const std::lock_guard lock(m_mutex);
    return selectSaved(accountId, name);
}

SavedGameCommit SqliteStore::commitSavedGame(const std::string& accountId, const std::string& name,
                                             const SavedGame& copy, std::int64_t baseVersion) {
    const std::lock_guard lock(m_mutex);
    Transaction transaction(m_db);
    const std::optional<SavedGame> stored = selectSaved(accountId, name);
    SavedGameCommit outcome;
    // Say version 5 with 1000 ms played is stored. Base 5 is no conflict and wins even with less
    // play; base 4 conflicts and wins only with 1000 ms or more, so a tie goes to the incoming
    // copy. With nothing stored, the base version is not looked at.
    outcome.conflict = stored && stored->version != baseVersion;
    outcome.committedWon = !outcome.conflict || copy.playedMs >= stored->playedMs;
    if (!outcome.committedWon) {
        // Losing implies a conflict, and a conflict implies a stored copy, so the dereference
        // holds. Nothing has been written at this point.
        outcome.winner = *stored;
        return outcome;
    }
    outcome.winner = copy;
    // The version inside the incoming copy is ignored: the new one is the stored version plus one,
    // or 1 for a first save.
    outcome.winner.version = (stored ? stored->version : 0) + 1;
    Run(m_statements->savedUpsert)
        .text(1, accountId)
        .text(2, name)
        .blob(3, outcome.winner.data)
        .text(4, outcome.winner.description)
        .integer(5, outcome.winner.playedMs)
        .integer(6, outcome.winner.version)
        .step();
    transaction.commit();
    return outcome;
}

} // namespace skylorn::services
