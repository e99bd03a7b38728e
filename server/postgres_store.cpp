/*
 * Keeps accounts, scores, achievements and saved games in PostgreSQL over a single connection,
 * which m_mutex guards because libpq does not allow two threads on one connection at once. Public
 * calls take the lock, call ensureConnected, then send prepared statements through run, whose
 * Result frees the answer or throws StoreFailure. Calls that must read and write as one unit also
 * open a Transaction, which rolls back unless it reaches commit. Connecting also brings the schema
 * up to date and prepares the statements, so a reconnect leaves the session ready for use.
 */
#include "postgres_store.h"

#include "migrations.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace skylorn::services {

namespace {

// The name under which a statement is prepared, which run later uses to call it, and its SQL.
struct Named {
    const char* name;
    const char* sql;
};

// Values travel as text with no declared types, so the casts tell the server what a number is. The
// inserts with DO NOTHING report through their changed-row count whether the row was new. The rank
// and rows statements must agree on order: higher score, then earlier time, then lower account id.
// If they differed, an account's own rank would not match its place in the list. The order is
// total, because an account has one row per board and day, so pages neither overlap nor skip while
// the data is unchanged.
constexpr std::array kStatements{
    Named{"account_by_key", "SELECT id, display_name FROM accounts WHERE key_hash = $1"},
    Named{"account_insert", "INSERT INTO accounts (id, key_hash, display_name, created_ms) "
                            "VALUES ($1, $2, $3, $4::bigint) ON CONFLICT (key_hash) DO NOTHING"},
    Named{"name_update", "UPDATE accounts SET display_name = $2 WHERE id = $1"},
    Named{"score_select",
          "SELECT board, day, score FROM scores WHERE account_id = $1 AND round_id = $2"},
    Named{"score_insert", "INSERT INTO scores (account_id, round_id, board, day, score, "
                          "posted_ms) VALUES ($1, $2, $3, $4, $5::bigint, $6::bigint) "
                          "ON CONFLICT (account_id, round_id) DO NOTHING"},
    Named{"best_upsert", "INSERT INTO bests (board, day, account_id, score, posted_ms) "
                         "VALUES ($1, $2, $3, $4::bigint, $5::bigint) "
                         "ON CONFLICT (board, day, account_id) DO UPDATE SET "
                         "score = excluded.score, posted_ms = excluded.posted_ms "
                         "WHERE excluded.score > bests.score"},
    Named{"rank", "SELECT 1 + (SELECT count(*) FROM bests o WHERE o.board = b.board AND "
                  "o.day = b.day AND (o.score > b.score OR (o.score = b.score AND "
                  "(o.posted_ms < b.posted_ms OR (o.posted_ms = b.posted_ms AND "
                  "o.account_id < b.account_id))))) FROM bests b WHERE b.board = $1 AND "
                  "b.day = $2 AND b.account_id = $3"},
    Named{"rows", "SELECT b.account_id, a.display_name, b.score FROM bests b JOIN accounts a "
                  "ON a.id = b.account_id WHERE b.board = $1 AND b.day = $2 "
                  "ORDER BY b.score DESC, b.posted_ms, b.account_id "
                  "LIMIT $4::bigint OFFSET $3::bigint"},
    Named{"achievement_upsert",
          "INSERT INTO achievements (account_id, id, progress, unlocked_ms) VALUES ($1, $2, "
          "$3::double precision, CASE WHEN $3::double precision >= 100 THEN $4::bigint END) "
          "ON CONFLICT (account_id, id) DO UPDATE SET "
          "progress = greatest(achievements.progress, excluded.progress), "
          "unlocked_ms = coalesce(achievements.unlocked_ms, excluded.unlocked_ms) "
          "RETURNING id, progress, unlocked_ms"},
    Named{"achievement_list", "SELECT id, progress, unlocked_ms FROM achievements "
                              "WHERE account_id = $1 ORDER BY id"},
    Named{"saved_select", "SELECT encode(data, 'hex'), description, played_ms, version "
                          "FROM saved_games WHERE account_id = $1 AND name = $2"},
    Named{"saved_select_for_update",
          "SELECT encode(data, 'hex'), description, played_ms, version "
          "FROM saved_games WHERE account_id = $1 AND name = $2 FOR UPDATE"},
    Named{"saved_upsert", "INSERT INTO saved_games (account_id, name, data, description, "
                          "played_ms, version) VALUES ($1, $2, decode($3, 'hex'), $4, "
                          "$5::bigint, $6::bigint) ON CONFLICT (account_id, name) DO UPDATE SET "
                          "data = excluded.data, description = excluded.description, "
                          "played_ms = excluded.played_ms, version = excluded.version"},
};

// Saved data crosses as hex because parameters are sent as C strings, which a zero byte would cut
// short.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::vector<std::uint8_t> FromHex(std::string_view text) {
    // Expects lowercase digits, as encode(data, 'hex') gives them: "7b" becomes 7 and 11, which
    // join to 123.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = std::uint8_t(nibble(text[2 * i]) << 4 | nibble(text[2 * i + 1]));
    }
    return bytes;
}

// Text that is empty or not a number gives 0. changedRows relies on this, since libpq reports an
// empty count for commands that have none.
std::int64_t Integer(const char* text) {
    std::int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

} // namespace

// A statement's answer, cleared with its owner; a failed statement throws instead.
class PostgresStore::Result {
public:
    Result(pg_conn* db, PGresult* result) : m_result(result) {
        // A null result, which libpq returns when out of memory, reads as a fatal error here and
        // so throws too.
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The destructor does not run when a constructor throws, so the result is freed by
            // hand. The message belongs to the connection and outlives it.
            PQclear(m_result);
            throw StoreFailure(std::string("PostgreSQL: ") + PQerrorMessage(db));
        }
    }
    ~Result() { PQclear(m_result); }
    // The moved-from object holds null, which PQclear accepts, so the result is freed once.
    Result(Result&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const { return PQntuples(m_result); }
    // Needed before reading a column that may be NULL, because libpq hands back an empty string
    // for it and integer would turn that into 0.
    bool null(int row, int column) const { return PQgetisnull(m_result, row, column) == 1; }
    std::string text(int row, int column) const {
        return {PQgetvalue(m_result, row, column), std::size_t(PQgetlength(m_result, row, column))};
    }
    std::int64_t integer(int row, int column) const {
        return Integer(PQgetvalue(m_result, row, column));
    }
    double real(int row, int column) const {
        return std::strtod(PQgetvalue(m_result, row, column), nullptr);
    }
    bool changedRows() const { return Integer(PQcmdTuples(m_result)) > 0; }

private:
    PGresult* m_result;
};

// Rolls back unless committed, so a failure half-way keeps nothing.
class PostgresStore::Transaction {
public:
    explicit Transaction(PostgresStore& store) : m_store(store) { m_store.execute("BEGIN"); }
    ~Transaction() {
        if (!m_done) {
            // Sent directly and its outcome ignored: execute could throw, and a destructor that
            // throws while another exception unwinds ends the process.
            PQclear(PQexec(m_store.m_db, "ROLLBACK"));
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        m_store.execute("COMMIT");
        // Set only after COMMIT succeeds, so a failed commit still leads to a rollback.
        m_done = true;
    }

private:
    PostgresStore& m_store;
    bool m_done = false;
};

PostgresStore::PostgresStore(std::string connection) : m_connection(std::move(connection)) {
    connect();
}

PostgresStore::~PostgresStore() {
    PQfinish(m_db);
}

void PostgresStore::connect() {
    // On a reconnect this frees the old connection, even one that never opened, since libpq hands
    // back an object for failed attempts too.
    PQfinish(m_db);
    m_db = PQconnectdb(m_connection.c_str());
    if (PQstatus(m_db) != CONNECTION_OK) {
        // The connection string may hold a password: only the server's answer is told.
        throw StoreFailure(std::string("connecting to PostgreSQL: ") + PQerrorMessage(m_db));
    }
    execute("SET client_min_messages = warning");
    // Comes before the preparing, because the server checks that the tables exist when it prepares
    // a statement.
    migrate();
    // Prepared statements live in the server's session and vanish with it, so they are made again
    // on each new connection.
    for (const Named& statement : kStatements) {
        const Result prepared(m_db, PQprepare(m_db, statement.name, statement.sql, 0, nullptr));
    }
}

// PQstatus tells only what libpq has already noticed. A link that dropped while idle makes the
// next statement throw, and the call after that reconnects. Call this before opening a
// transaction, as a new connection would not carry it over.
void PostgresStore::ensureConnected() {
    if (PQstatus(m_db) != CONNECTION_OK) {
        connect();
    }
}

void PostgresStore::execute(const char* sql) {
    const Result result(m_db, PQexec(m_db, sql));
}

void PostgresStore::migrate() {
    // Made outside the transaction, since the table must exist before it can be locked.
    execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    Transaction transaction(*this);
    // Two servers starting at once apply each step once.
    execute("LOCK TABLE schema_version IN EXCLUSIVE MODE");
    // Read after the lock is held, so a server that waited sees the steps the other one has just
    // recorded.
    const Result current(m_db,
                         PQexec(m_db, "SELECT coalesce(max(version), 0) FROM schema_version"));
    const std::int64_t applied = current.integer(0, 0);
    for (const Migration& step : Migrations()) {
        // With version 4 recorded, only steps 5 and 6 run; an empty table reads as 0 and runs them
        // all.
        if (step.version > applied) {
            execute(std::string(step.postgres).c_str());
            // Kept in a variable because the parameter array points into its text.
            const std::string version = std::to_string(step.version);
            const char* values[] = {version.c_str()};
            const Result recorded(
                m_db,
                PQexecParams(m_db, "INSERT INTO schema_version (version) VALUES ($1::integer)", 1,
                             nullptr, values, nullptr, nullptr, 0));
        }
    }
    // PostgreSQL can roll back table changes, so a step that fails also undoes the earlier steps
    // of this start.
    transaction.commit();
}

// The caller holds m_mutex and gives the values in the order of $1, $2 and so on. The pointers
// borrow the caller's strings, which live until the call's full expression ends, after the
// statement has finished.
PostgresStore::Result PostgresStore::run(const char* statement,
                                         std::initializer_list<std::string> values) {
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& value : values) {
        pointers.push_back(value.c_str());
    }
    return Result(m_db, PQexecPrepared(m_db, statement, int(pointers.size()), pointers.data(),
                                       nullptr, nullptr, 0));
}

Account PostgresStore::findOrCreateAccount(const std::string& keyHash, const std::string& newId,
                                           const std::string& newName, std::int64_t nowMs,
                                           bool& created) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    Transaction transaction(*this);
    // Inserting first leaves the choice to the unique key_hash: if two servers get the same new
    // key together, one makes the account and the other finds it. For a known key newId and
    // newName go unused, created is false, and the select returns the stored account.
    created = run("account_insert", {newId, keyHash, newName, std::to_string(nowMs)}).changedRows();
    const Result found = run("account_by_key", {keyHash});
    if (found.rows() != 1) {
        throw StoreFailure("an account just made is not there");
    }
    Account account{found.text(0, 0), found.text(0, 1)};
    transaction.commit();
    return account;
}

std::optional<Account> PostgresStore::accountByKey(const std::string& keyHash) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    const Result found = run("account_by_key", {keyHash});
    // The hash is unique, so there is one row or none.
    if (found.rows() != 1) {
        return std::nullopt;
    }
    return Account{found.text(0, 0), found.text(0, 1)};
}

void PostgresStore::setDisplayName(const std::string& accountId, const std::string& name) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    // An unknown account matches no row, and the call returns without an error.
    run("name_update", {accountId, name});
}

std::optional<ScoreEntry> PostgresStore::storedScore(const std::string& accountId,
                                                     const std::string& roundId) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    const Result found = run("score_select", {accountId, roundId});
    if (found.rows() != 1) {
        return std::nullopt;
    }
    return ScoreEntry{roundId, found.text(0, 0), found.text(0, 1), found.integer(0, 2)};
}

bool PostgresStore::addScore(const std::string& accountId, const ScoreEntry& entry,
                             std::int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    Transaction transaction(*this);
    const std::string score = std::to_string(entry.score);
    const std::string now = std::to_string(nowMs);
    // The first score for a round stands. Posting the round again changes no row, and returning
    // here rolls back, so bests is untouched.
    if (!run("score_insert", {accountId, entry.roundId, entry.leaderboard, entry.day, score, now})
             .changedRows()) {
        return false;
    }
    // Replaces a best only with a higher score. After 300 at time 10, another 300 at time 20 keeps
    // time 10 and its place among ties, while 350 replaces both score and time.
    run("best_upsert", {entry.leaderboard, entry.day, accountId, score, now});
    transaction.commit();
    return true;
}

std::optional<std::int64_t> PostgresStore::rank(const std::string& leaderboard,
                                                const std::string& day,
                                                const std::string& accountId) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    // One plus the number of rows ahead. With 500 at time 10, 500 at time 12 and 400 at time 5,
    // the second is ranked 2 and the third 3. An account without a best on this board and day
    // gives no row.
    const Result found = run("rank", {leaderboard, day, accountId});
    if (found.rows() != 1) {
        return std::nullopt;
    }
    return found.integer(0, 0);
}

std::vector<BoardRow> PostgresStore::rows(const std::string& leaderboard, const std::string& day,
                                          std::int64_t firstRank, std::int64_t count) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    // Ranks start at 1 and offsets at 0: firstRank 11 with count 5 skips ten rows and numbers the
    // rest 11 to 15. The offset is $3 and the limit $4, although the SQL names the limit first.
    const Result found =
        run("rows", {leaderboard, day, std::to_string(firstRank - 1), std::to_string(count)});
    std::vector<BoardRow> rows;
    for (int i = 0; i < found.rows(); ++i) {
        rows.push_back({firstRank + i, found.text(i, 0), found.text(i, 1), found.integer(i, 2)});
    }
    return rows;
}

AchievementEntry PostgresStore::raiseAchievement(const std::string& accountId,
                                                 const std::string& id, double progress,
                                                 std::int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    char value[64];
    // Writes the shortest text that reads back as the same double, whatever the locale, and leaves
    // one byte for the terminator.
    const auto written = std::to_chars(value, value + sizeof value - 1, progress);
    *written.ptr = '\0';
    // Progress never falls and the first unlock time stays. If 100 was stored at time 5000,
    // sending 40 later returns 100 and 5000. The unlock time is first set when a sent value
    // reaches 100.
    const Result stored = run("achievement_upsert", {accountId, id, value, std::to_string(nowMs)});
    AchievementEntry entry{stored.text(0, 0), stored.real(0, 1), std::nullopt};
    if (!stored.null(0, 2)) {
        entry.unlockedAtMs = stored.integer(0, 2);
    }
    return entry;
}

std::vector<AchievementEntry> PostgresStore::achievements(const std::string& accountId) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    const Result found = run("achievement_list", {accountId});
    std::vector<AchievementEntry> list;
    for (int i = 0; i < found.rows(); ++i) {
        AchievementEntry& entry = list.emplace_back();
        entry.id = found.text(i, 0);
        entry.progress = found.real(i, 1);
        // An achievement not yet unlocked has NULL here, and its time stays unset instead of
        // becoming 0.
        if (!found.null(i, 2)) {
            entry.unlockedAtMs = found.integer(i, 2);
        }
    }
    return list;
}

// Takes no lock itself, because both callers already hold m_mutex. With forUpdate the row stays
// locked until the transaction ends, so that form belongs inside one.
std::optional<SavedGame> PostgresStore::selectSaved(const std::string& accountId,
                                                    const std::string& name, bool forUpdate) {
    const Result found =
        run(forUpdate ? "saved_select_for_update" : "saved_select", {accountId, name});
    if (found.rows() != 1) {
        return std::nullopt;
    }
    return SavedGame{FromHex(found.text(0, 0)), found.text(0, 1), found.integer(0, 2),
                     found.integer(0, 3)};
}

std::optional<SavedGame> PostgresStore::savedGame(const std::string& accountId,
                                                  const std::string& name) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    return selectSaved(accountId, name, false);
}

SavedGameCommit PostgresStore::commitSavedGame(const std::string& accountId,
                                               const std::string& name, const SavedGame& copy,
                                               std::int64_t baseVersion) {
    const std::lock_guard lock(m_mutex);
    ensureConnected();
    Transaction transaction(*this);
    // Locks an existing row, so another server cannot change it between this comparison and the
    // write below.
    const std::optional<SavedGame> stored = selectSaved(accountId, name, true);
    SavedGameCommit outcome;
    // A conflict means the stored copy has moved on from the version the caller started from. A
    // first save has nothing to conflict with, whatever baseVersion says.
    outcome.conflict = stored && stored->version != baseVersion;
    // In a conflict the longer played copy wins, and a tie goes to the new one. With version 7
    // stored at 8000 ms, a copy based on version 5 with 9000 ms wins and becomes version 8; with
    // 7000 ms it loses.
    outcome.committedWon = !outcome.conflict || copy.playedMs >= stored->playedMs;
    if (!outcome.committedWon) {
        // The caller gets the stored copy back, and the transaction rolls back with nothing
        // written.
        outcome.winner = *stored;
        return outcome;
    }
    outcome.winner = copy;
    // Counts on from the stored version, not from baseVersion or the copy's own, so versions keep
    // rising after a conflict; a first save gets 1.
    outcome.winner.version = (stored ? stored->version : 0) + 1;
    run("saved_upsert",
        {accountId, name, Hex(outcome.winner.data), outcome.winner.description,
         std::to_string(outcome.winner.playedMs), std::to_string(outcome.winner.version)});
    transaction.commit();
    return outcome;
}

} // namespace skylorn::services
