/*
 * Keeps sign-in, scores, achievements and saved games in a local SQLite file and plays the part of
 * an online game service. Most calls queue an attempt through later; an attempt returns true once
 * it has answered, or false to be tried again when the file is busy. Database holds the connection
 * and its prepared statements and reports each operation as Done, Busy or Failed, which the
 * attempts turn into a retry or a status. Reported scores and progress also wait in m_records
 * until a transaction has taken them, so they outlive a timed-out request and get a last try in
 * the destructor. The screens are filled straight from the database when shown, and the player's
 * answer to the sign-in screen is picked up by the waiting sign-in attempt.
 */
#include "sqlite/local_game_services.h"

#include "core/log.h"
#include "sqlite/sqlite_failure.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <span>
#include <utility>

namespace sky {

namespace {

// The CHECK keeps account to a single row. In saved_games the key (name, conflict) allows two
// copies of a name at most: conflict 0 is the current one, conflict 1 its rival. An achievement's
// unlock_time stays NULL until it is unlocked.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "name TEXT NOT NULL, signed_in INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
    "time INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC)",
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY NOT NULL, "
    "progress REAL NOT NULL, unlock_time INTEGER)",
    "CREATE TABLE IF NOT EXISTS saved_games (name TEXT NOT NULL, version INTEGER NOT NULL, "
    "data BLOB NOT NULL, description TEXT NOT NULL, played_time REAL NOT NULL, "
    "modified_time INTEGER NOT NULL, conflict INTEGER NOT NULL, PRIMARY KEY (name, conflict))",
};

constexpr int kTopCount = 10;
// Opening may wait briefly for another profile. Afterwards a busy file never holds a frame
// up: the request is tried again at the next poll. Only the close waits for it again.
constexpr int kOpenWaitMilliseconds = 500;
constexpr int kCloseWaitMilliseconds = 1000;
// Upper bounds of time are exclusive, so this stands for "no end" in the score query.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One run of a prepared statement: binds its values, steps it, and rewinds it on the way out.
class Use {
public:
    // Borrows the statement, which must outlive this object. Two runs of one statement must not
    // overlap, as they would share its bindings and position.
    explicit Use(const Statement& statement) : m_statement(statement.get()) {}
    ~Use() {
        // Without the reset a statement stopped at a row would keep its read open; without the
        // clearing, the next run could see values left over from this one.
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // SQLite takes its own copy of the value, so the view need not live until the step.
    Use& text(int index, std::string_view value) {
        return check(sqlite3_bind_text(m_statement, index, value.data(), int(value.size()),
                                       SQLITE_TRANSIENT));
    }
    Use& integer(int index, std::int64_t value) {
        return check(sqlite3_bind_int64(m_statement, index, value));
    }
    Use& real(int index, double value) {
        return check(sqlite3_bind_double(m_statement, index, value));
    }
    Use& blob(int index, std::span<const std::uint8_t> bytes) {
        // An empty span may have a null pointer, which SQLite would bind as NULL and the NOT NULL
        // data column would refuse. A zero-length blob keeps an empty saved game storable.
        if (bytes.empty()) {
            return check(sqlite3_bind_zeroblob(m_statement, index, 0));
        }
        return check(sqlite3_bind_blob(m_statement, index, bytes.data(), int(bytes.size()),
                                       SQLITE_TRANSIENT));
    }
    // A statement that was never prepared, or one with a failed binding, is not run at all; the
    // caller sees an ordinary error code.
    int step() { return m_statement && m_bound ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    Use& check(int result) {
        // One failed binding sticks through the rest of the chain, so callers check only the
        // result of the step.
        m_bound = m_bound && result == SQLITE_OK;
        return *this;
    }

    sqlite3_stmt* m_statement;
    bool m_bound = true;
};

// Both codes mean that someone else holds what is needed, so the same request may work later.
bool busy(int result) {
    return result == SQLITE_BUSY || result == SQLITE_LOCKED;
}

std::string localDate(std::int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The local day around a moment, as [start, end) in seconds.
std::pair<std::int64_t, std::int64_t> localDay(std::int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    std::tm day{};
    localtime_r(&time, &day);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Minus one lets mktime work out whether summer time holds at that midnight, which can differ
    // from the moment given.
    day.tm_isdst = -1;
    std::tm next = day;
    // mktime carries an overflowing day into the next month, so the 32nd of January becomes the
    // 1st of February. Adding 24 hours instead would miss midnight on days when the clocks change.
    next.tm_mday += 1;
    return {std::int64_t(std::mktime(&day)), std::int64_t(std::mktime(&next))};
}

} // namespace

// The connection, its statements and the SQL. Methods that read before they write do so inside one
// immediate transaction, so no other connection can write in between.
class LocalGameServices::Database {
public:
    using Outcome = LocalGameServices::Outcome;

    ~Database() { close(); }

    // What went wrong, if anything.
    std::optional<SqliteFailure> open(const std::filesystem::path& file) {
        // An empty path gives a private database in memory, which is gone once it is closed.
        const std::filesystem::path name = file.empty() ? std::filesystem::path(":memory:") : file;
        if (!file.empty() && file.has_parent_path()) {
            std::error_code error;
            // The error is dropped here; if the directory is really missing, opening the file
            // fails next and gives the reason.
            std::filesystem::create_directories(file.parent_path(), error);
        }
        if (std::optional<SqliteFailure> failure = openForWriting(name, &m_db)) {
            return failure;
        }
        waitAtMost(kOpenWaitMilliseconds);
        // With the write-ahead log, readers and a writer do not block each other; FULL syncs the
        // log at each commit, so a commit outlasts a power cut.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            if (!execute(sql)) {
                return SqliteFailure::of(m_db);
            }
        }
        for (const char* sql : kSchema) {
            if (!execute(sql)) {
                return SqliteFailure::of(m_db);
            }
        }
        // Preparing resolves table names, so it has to follow the schema.
        if (!prepareAll()) {
            return SqliteFailure::of(m_db);
        }
        // From here a locked file answers Busy at once instead of stalling the caller.
        waitAtMost(0);
        return std::nullopt;
    }

    void waitAtMost(int milliseconds) const {
        if (m_db) {
            sqlite3_busy_timeout(m_db, milliseconds);
        }
    }

    void close() {
        // Statements are finalised before the connection; sqlite3_close_v2 would otherwise keep it
        // alive until the last of them is gone. A second call finds nothing to do.
        m_statements = {};
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }

    // Empty both when no account was ever stored and when the read fails; the constructor takes
    // either as signed out.
    std::optional<bool> signedIn() {
        Use use(m_statements.accountSelect);
        if (use.step() != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int(use.get(), 1) != 0;
    }

    Outcome setAccount(std::string_view name, bool signedIn) {
        Use use(m_statements.accountUpsert);
        use.text(1, name).integer(2, signedIn ? 1 : 0);
        return done(use.step(), "keeping the sign-in");
    }

    std::optional<std::int64_t> best(std::string_view board, std::int64_t from, std::int64_t to) {
        Use use(m_statements.scoreBest);
        use.text(1, board).integer(2, from).integer(3, to);
        // max() over no rows still gives one row, holding NULL, so the type check is what tells
        // "no score" from a score of 0.
        if (use.step() != SQLITE_ROW || sqlite3_column_type(use.get(), 0) == SQLITE_NULL) {
            return std::nullopt;
        }
        return sqlite3_column_int64(use.get(), 0);
    }

    std::vector<ServiceScreen::Entry> top(std::string_view board) {
        std::vector<ServiceScreen::Entry> entries;
        Use use(m_statements.scoreTop);
        use.text(1, board).integer(2, kTopCount);
        // Equal scores are listed oldest first. The loop ends at anything but a row, so a busy
        // file gives a short or empty list rather than an error.
        while (use.step() == SQLITE_ROW) {
            entries.push_back({sqlite3_column_int64(use.get(), 0),
                               localDate(sqlite3_column_int64(use.get(), 1)), std::string()});
        }
        return entries;
    }

    // Progress and unlock time; none before the first report.
    std::optional<std::pair<double, std::optional<std::int64_t>>> achievement(std::string_view id) {
        Use use(m_statements.progressSelect);
        use.text(1, id);
        if (use.step() != SQLITE_ROW) {
            return std::nullopt;
        }
        std::optional<std::int64_t> unlocked;
        if (sqlite3_column_type(use.get(), 1) != SQLITE_NULL) {
            unlocked = sqlite3_column_int64(use.get(), 1);
        }
        return std::pair{sqlite3_column_double(use.get(), 0), unlocked};
    }

    // The records in one transaction, in their order; said nowhere when it fails, for the
    // caller to tell once (lastFailure says why).
    Outcome write(const std::vector<const Record*>& records) {
        Outcome outcome = quietly(Use(m_statements.begin).step());
        // Stops at the first record that fails; the rollback below then takes back those before
        // it, so the caller can write the whole list again without doubling any score.
        for (auto record = records.begin(); outcome == Outcome::Done && record != records.end();
             ++record) {
            outcome =
                quietly((*record)->isScore ? insertScore(**record) : upsertProgress(**record));
        }
        if (outcome == Outcome::Done) {
            outcome = quietly(Use(m_statements.commit).step());
        }
        // If BEGIN itself failed there is nothing to roll back and the result is ignored. It does
        // not pass through quietly, so lastFailure still holds the first cause.
        if (outcome != Outcome::Done) {
            Use(m_statements.rollback).step();
        }
        return outcome;
    }

    const SqliteFailure& lastFailure() const { return m_lastFailure; }

    // Settles a conflict left by an earlier commit, then reads the copy's version and play
    // time (0 for a saved game nobody has committed yet).
    Outcome openSaved(std::string_view name, OpenGame& game) {
        // Taking the write lock at the start means the copies read below cannot change before they
        // are settled.
        if (const Outcome begun = begin(); begun != Outcome::Done) {
            return begun;
        }
        std::optional<double> current;
        std::optional<double> rival;
        // A missing row also counts as Done and leaves the optional empty.
        Outcome outcome = readPlayed(name, 0, current);
        if (outcome == Outcome::Done) {
            outcome = readPlayed(name, 1, rival);
        }
        if (outcome == Outcome::Done && rival) {
            // On a tie the later commit, which is the rival, is the newer copy.
            if (current && *current > *rival) {
                // The longer play time wins: with 120 s current and 90 s rival the rival goes,
                // while at 90 s each the rival replaces the current copy.
                outcome = removeSaved(name, 1);
            } else {
                // The current row has to go first, as promoting the rival to conflict 0 would
                // otherwise collide with it on the primary key.
                outcome = removeSaved(name, 0);
                if (outcome == Outcome::Done) {
                    Use use(m_statements.savedPromote);
                    use.text(1, name);
                    outcome = done(use.step(), "settling a saved-game conflict");
                }
            }
        }
        if (outcome == Outcome::Done) {
            Use use(m_statements.savedSelect);
            use.text(1, name).integer(2, 0);
            const int result = use.step();
            if (result == SQLITE_ROW) {
                game.version = sqlite3_column_int64(use.get(), 0);
                game.playedBefore = sqlite3_column_double(use.get(), 2);
            } else {
                // No row gives Done as well, and game keeps the version 0 and play time 0 it came
                // with.
                outcome = done(result, "opening a saved game");
            }
        }
        return finish(outcome);
    }

    // Reads the current copy only, so a commit that was set aside as a conflict does not show here
    // until an openSaved has settled it. A name without a copy gives Done and no bytes.
    Outcome readSaved(std::string_view name, std::vector<std::uint8_t>& bytes) {
        Use use(m_statements.savedSelect);
        use.text(1, name).integer(2, 0);
        const int result = use.step();
        if (result == SQLITE_ROW) {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(use.get(), 1));
            // The blob belongs to the statement and is gone once use rewinds it, so it is copied
            // out here. For an empty blob the pointer is null and the length 0, which gives an
            // empty vector.
            bytes.assign(data, data + sqlite3_column_bytes(use.get(), 1));
            return Outcome::Done;
        }
        bytes.clear();
        return done(result, "reading a saved game");
    }

    // Writes the copy over the current one when nobody has committed since it was opened,
    // else beside it as the conflict.
    Outcome commitSaved(OpenGame& game, std::string_view description,
                        std::span<const std::uint8_t> bytes, double played, std::int64_t time) {
        if (const Outcome begun = begin(); begun != Outcome::Done) {
            return begun;
        }
        std::int64_t stored = 0;
        Outcome outcome = Outcome::Done;
        {
            // The inner block rewinds the select before the write and the commit follow.
            Use use(m_statements.savedSelect);
            use.text(1, game.name).integer(2, 0);
            const int result = use.step();
            if (result == SQLITE_ROW) {
                stored = sqlite3_column_int64(use.get(), 0);
            } else {
                outcome = done(result, "committing a saved game");
            }
        }
        // A handle opened at version 3 that finds 3 stored writes version 4 as the current copy.
        // If it finds 5, someone else has committed, and its copy goes beside that one as version
        // 6. A name without a row counts as version 0.
        const bool conflict = stored != game.version;
        const std::int64_t version = std::max(stored, game.version) + 1;
        if (outcome == Outcome::Done) {
            Use use(m_statements.savedUpsert);
            use.text(1, game.name)
                .integer(2, version)
                .blob(3, bytes)
                .text(4, description)
                .real(5, played)
                .integer(6, time)
                .integer(7, conflict ? 1 : 0);
            outcome = done(use.step(), "committing a saved game");
        }
        outcome = finish(outcome);
        // The handle changes only once the commit has gone through, so a busy attempt can be
        // repeated with the same result.
        if (outcome == Outcome::Done) {
            game.playedBefore = played;
            // After a conflict the handle keeps its old version, so its later commits go on
            // replacing the rival and leave the other player's current copy alone.
            if (!conflict) {
                game.version = version;
            }
        }
        return outcome;
    }

private:
    struct Statements {
        Statement accountSelect, accountUpsert, scoreInsert, scoreBest, scoreTop;
        Statement progressUpsert, progressSelect;
        Statement savedSelect, savedPlayed, savedUpsert, savedDelete, savedPromote;
        Statement begin, commit, rollback;
    };

    // Compiles each statement once, after which a call only binds and steps. The progress upsert
    // never lowers a value or moves an unlock: 100 reported at time 50 and then 40 at time 60
    // leaves progress 100 and unlock time 50. Reports below 100 bring a NULL time, which coalesce
    // passes over.
    bool prepareAll() {
        const std::pair<Statement*, const char*> entries[] = {
            {&m_statements.accountSelect, "SELECT name, signed_in FROM account WHERE id = 1"},
            {&m_statements.accountUpsert,
             "INSERT INTO account (id, name, signed_in) VALUES (1, ?1, ?2) ON CONFLICT (id) DO "
             "UPDATE SET name = excluded.name, signed_in = excluded.signed_in"},
            {&m_statements.scoreInsert,
             "INSERT INTO scores (board, score, time) VALUES (?1, ?2, ?3)"},
            {&m_statements.scoreBest,
             "SELECT max(score) FROM scores WHERE board = ?1 AND time >= ?2 AND time < ?3"},
            {&m_statements.scoreTop,
             "SELECT score, time FROM scores WHERE board = ?1 ORDER BY score DESC, time ASC "
             "LIMIT ?2"},
            {&m_statements.progressUpsert,
             "INSERT INTO achievements (id, progress, unlock_time) VALUES (?1, ?2, CASE WHEN ?2 "
             ">= 100 THEN ?3 END) ON CONFLICT (id) DO UPDATE SET progress = max(progress, "
             "excluded.progress), unlock_time = coalesce(unlock_time, excluded.unlock_time)"},
            {&m_statements.progressSelect,
             "SELECT progress, unlock_time FROM achievements WHERE id = ?1"},
            {&m_statements.savedSelect, "SELECT version, data, played_time FROM saved_games WHERE "
                                        "name = ?1 AND conflict = ?2"},
            {&m_statements.savedPlayed,
             "SELECT played_time FROM saved_games WHERE name = ?1 AND conflict = ?2"},
            {&m_statements.savedUpsert,
             "INSERT INTO saved_games (name, version, data, description, played_time, "
             "modified_time, conflict) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (name, "
             "conflict) DO UPDATE SET version = excluded.version, data = excluded.data, "
             "description = excluded.description, played_time = excluded.played_time, "
             "modified_time = excluded.modified_time"},
            {&m_statements.savedDelete,
             "DELETE FROM saved_games WHERE name = ?1 AND conflict = ?2"},
            {&m_statements.savedPromote,
             "UPDATE saved_games SET conflict = 0 WHERE name = ?1 AND conflict = 1"},
            {&m_statements.begin, "BEGIN IMMEDIATE"},
            {&m_statements.commit, "COMMIT"},
            {&m_statements.rollback, "ROLLBACK"},
        };
        for (const auto& [statement, sql] : entries) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
                SQLITE_OK) {
                return false;
            }
            statement->reset(raw);
        }
        return true;
    }

    bool execute(const char* sql) {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // SQLite leaves no handle at all when it has no memory for one, hence the fixed text.
    std::string failure() const { return m_db ? sqlite3_errmsg(m_db) : "out of memory"; }

    // Busy is not logged, as it is expected and usually leads to another try.
    Outcome done(int result, const char* action) {
        const Outcome outcome = quietly(result);
        if (outcome == Outcome::Failed) {
            logWarning(std::string("game services: ") + action + " failed: " + failure());
        }
        return outcome;
    }

    // The failure is recorded at once, because the next call on the connection, even a rollback,
    // replaces SQLite's own error state.
    Outcome quietly(int result) {
        if (result == SQLITE_DONE || result == SQLITE_ROW) {
            return Outcome::Done;
        }
        m_lastFailure = SqliteFailure::of(m_db);
        return busy(result) ? Outcome::Busy : Outcome::Failed;
    }

    // Returns the raw result code, leaving write to turn it into an outcome without logging.
    int insertScore(const Record& record) {
        Use use(m_statements.scoreInsert);
        use.text(1, record.id).integer(2, record.score).integer(3, record.time);
        return use.step();
    }

    int upsertProgress(const Record& record) {
        Use use(m_statements.progressUpsert);
        use.text(1, record.id).real(2, record.progress).integer(3, record.time);
        return use.step();
    }

    Outcome readPlayed(std::string_view name, int conflict, std::optional<double>& played) {
        Use use(m_statements.savedPlayed);
        use.text(1, name).integer(2, conflict);
        const int result = use.step();
        if (result == SQLITE_ROW) {
            played = sqlite3_column_double(use.get(), 0);
            return Outcome::Done;
        }
        return done(result, "opening a saved game");
    }

    Outcome removeSaved(std::string_view name, int conflict) {
        Use use(m_statements.savedDelete);
        use.text(1, name).integer(2, conflict);
        return done(use.step(), "settling a saved-game conflict");
    }

    Outcome begin() {
        Use use(m_statements.begin);
        return done(use.step(), "starting a transaction");
    }

    // Commits what went well, rolls back anything else.
    Outcome finish(Outcome outcome) {
        // A commit that finds the file busy also falls through to the rollback. Otherwise the
        // transaction would stay open and the next BEGIN would fail. The outcome returned is the
        // original one, not the rollback's.
        if (outcome == Outcome::Done) {
            Use use(m_statements.commit);
            outcome = done(use.step(), "committing");
            if (outcome == Outcome::Done) {
                return outcome;
            }
        }
        Use use(m_statements.rollback);
        use.step();
        return outcome;
    }

    sqlite3* m_db = nullptr;
    Statements m_statements;
    SqliteFailure m_lastFailure;
};

LocalGameServices::LocalGameServices(LocalGameServicesOptions options, ServiceCatalog catalog)
    : m_options(std::move(options)), m_catalog(std::move(catalog)),
      m_db(std::make_unique<Database>()), m_requests(m_options.clock) {
    // A caller may leave the wall clock out and gets the system's, in whole seconds. The other
    // clock, used for timeouts and play time, has no such default.
    if (!m_options.wallClock) {
        m_options.wallClock = [] {
            return std::int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
        };
    }
    const std::optional<SqliteFailure> problem = m_db->open(m_options.file);
    // False for a run in memory, whether it was asked for by an empty path or forced by a failed
    // open.
    m_persistent = !problem && !m_options.file.empty();
    if (problem) {
        logError("game services file " + m_options.file.string() + " " + problem->whatIsWrong() +
                 "; it is left as it is, and scores and achievements of this run will not be kept");
        // The same Database is closed and opened again in memory, so the rest of the class works
        // unchanged for this run.
        m_db->close();
        if (const std::optional<SqliteFailure> memory = m_db->open({})) {
            logError("the game services cannot even run in memory: " + memory->message);
        }
    }
    m_signedIn = m_db->signedIn().value_or(false);
}

// What the file has not taken yet goes now, or is said to be lost.
LocalGameServices::~LocalGameServices() {
    // Records whose request never came to an attempt are checked now, and refused ones dropped.
    // One already checked is not checked again, so a sign-out since then does not discard it.
    std::erase_if(m_records, [this](Record& record) {
        record.checked = record.checked || !refusal(record);
        return !record.checked;
    });
    if (m_records.empty()) {
        return;
    }
    // No later poll will come, so this once it is worth waiting for a busy file.
    m_db->waitAtMost(kCloseWaitMilliseconds);
    if (writeRecords() != Outcome::Done) {
        // The write is all or nothing, so after a failure every remaining record is lost.
        const std::size_t lost = m_records.size();
        logError("game services file " + m_options.file.string() + " " +
                 m_db->lastFailure().whatIsWrong() + " at the close; " + std::to_string(lost) +
                 (lost == 1 ? " score or achievement of this run is lost"
                            : " scores and achievements of this run are lost"));
    }
}

// The constructor has already opened the file and read the sign-in, so the configuration is not
// used.
void LocalGameServices::initialise(const GameServicesConfig&) {}

void LocalGameServices::later(double timeout, ServiceRequests::Attempt attempt,
                              ServiceRequests::Expire expire) {
    m_requests.add(timeout, std::move(attempt), std::move(expire));
}

std::int64_t LocalGameServices::now() const {
    return m_options.wallClock();
}

// Answers and says the request is over.
bool LocalGameServices::answerNow(ServiceStatus status, const Done& done) const {
    if (done) {
        done(status);
    }
    return true;
}

// The player is asked only when signed out and unless the options accept at once; otherwise the
// attempt goes straight to storing the account. Nothing is answered from inside this call.
void LocalGameServices::signIn(SignedIn done) {
    const auto answer = [done](bool success) {
        if (done) {
            done(success);
        }
        return true;
    };
    const bool ask = !m_signedIn && !m_options.acceptSignInAtOnce;
    if (ask && m_askingSignIn) {
        // One sign-in screen at a time; the player is already being asked.
        later(
            m_options.timeoutSeconds, [answer] { return answer(false); },
            [answer] { answer(false); });
        return;
    }
    if (ask) {
        m_askingSignIn = true;
        // Clears an answer left from an earlier screen, which the new attempt would take for its
        // own.
        m_signInAnswer.reset();
        show(ServiceScreen::Kind::SignIn);
    }
    later(
        ask ? m_options.signInTimeoutSeconds : m_options.timeoutSeconds,
        [this, ask, answer] {
            // Keeps the request waiting until answerScreen or signOut sets an answer, or the
            // longer sign-in timeout runs out.
            if (ask && !m_signInAnswer) {
                return false;
            }
            if (ask && !*m_signInAnswer) {
                endSignInScreen();
                return answer(false);
            }
            const Outcome stored = m_db->setAccount(m_options.playerName, true);
            // The answer stays set, so the next attempt only stores the account again and does not
            // ask the player twice.
            if (stored == Outcome::Busy) {
                return false;
            }
            if (ask) {
                endSignInScreen();
            }
            // Being signed in depends on the account being stored; a failed write answers false.
            m_signedIn = stored == Outcome::Done;
            return answer(m_signedIn);
        },
        [this, ask, answer] {
            if (ask) {
                endSignInScreen();
            }
            answer(false);
        });
}

void LocalGameServices::endSignInScreen() {
    m_askingSignIn = false;
    m_signInAnswer.reset();
    // answerScreen may have hidden the screen already; the check avoids hiding again and giving it
    // another version for nothing.
    if (m_screen.kind == ServiceScreen::Kind::SignIn) {
        hide();
    }
}

void LocalGameServices::show(ServiceScreen::Kind kind) {
    // This resets the screen's own version too, so the running count lives in m_screenVersion.
    // Each show and each hide takes a new number, even when the same kind is shown twice.
    m_screen = {};
    m_screen.kind = kind;
    m_screen.version = ++m_screenVersion;
    m_screen.playerName = m_options.playerName;
    m_screen.labels = ServiceCatalog::ScreenLabels(
        kind, [this](std::string_view key) { return screenText(key); });
}

void LocalGameServices::hide() {
    m_screen = {};
    m_screen.version = ++m_screenVersion;
}

// The catalog's words with the player's name and today's date filled in.
std::string LocalGameServices::screenText(std::string_view key) const {
    std::string text = m_catalog.screenText(key, m_language);
    // Only the first {name} is replaced; 6 is its length.
    if (const std::size_t at = text.find("{name}"); at != std::string::npos) {
        text.replace(at, 6, m_options.playerName);
    }
    return text;
}

void LocalGameServices::signOut() {
    m_signedIn = false;
    if (m_askingSignIn) {
        // Turns a waiting sign-in into a refusal, even if the player had accepted and the file was
        // merely busy. Its next attempt then answers false and takes the sign-in screen down,
        // which is why that screen is left alone here.
        m_signInAnswer = false;
    }
    if (m_screen.kind != ServiceScreen::Kind::SignIn) {
        hide();
    }
    // A busy file keeps the sign-in for the next start; this run is signed out either way.
    if (m_db->setAccount(m_options.playerName, false) != Outcome::Done) {
        logWarning("game services: the sign-out could not be kept for the next start");
    }
}

void LocalGameServices::reportScore(std::int64_t score, std::string_view leaderboard, Done done) {
    Record record;
    record.isScore = true;
    record.id = leaderboard;
    record.score = score;
    report(std::move(record), done);
}

void LocalGameServices::reportAchievement(std::string_view achievement, double progress,
                                          Done done) {
    Record record;
    record.id = achievement;
    // Progress is a percentage: 140 becomes 100 and -5 becomes 0. NaN would pass through the
    // clamp, and SQLite would store it as NULL, which the column refuses.
    record.progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 100.0);
    report(std::move(record), done);
}

// The record waits here from the report on, so that a close before the next poll still
// writes it; its request checks it, as any request is checked, when it is carried out.
void LocalGameServices::report(Record record, const Done& done) {
    // The ticket finds the record again later; its place in m_records shifts as others are written
    // or refused.
    record.ticket = ++m_lastTicket;
    // The time is that of the report, so a score written late still counts for the day it was
    // made.
    record.time = now();
    const std::uint64_t ticket = record.ticket;
    m_records.push_back(std::move(record));
    later(
        m_options.timeoutSeconds, [this, ticket, done] { return tryRecord(ticket, done); },
        [this, done] {
            // A timeout ends the request but not the record: if it was checked, it goes along with
            // the next write, and the destructor tries whatever is left.
            sayRecordsWait();
            answerNow(ServiceStatus::TimedOut, done);
        });
}

bool LocalGameServices::tryRecord(std::uint64_t ticket, const Done& done) {
    const auto record = std::find_if(m_records.begin(), m_records.end(),
                                     [ticket](const Record& r) { return r.ticket == ticket; });
    if (record == m_records.end()) {
        return answerNow(ServiceStatus::Success, done); // it went with another one
    }
    // Checked once only, so a sign-out between two attempts does not refuse a record that was
    // accepted before.
    if (!record->checked) {
        if (const std::optional<ServiceStatus> refused = refusal(*record)) {
            m_records.erase(record);
            return answerNow(*refused, done);
        }
        record->checked = true;
    }
    // Writes all the checked records, not just this one. If report A finds the file busy and
    // report B then gets through, B's write takes A with it, and A's next attempt finds its record
    // gone and answers success.
    switch (writeRecords()) {
    case Outcome::Busy:
        return false;
    // The game hears that the service is not available, yet the record stays and is tried again
    // with the next write.
    case Outcome::Failed:
        sayRecordsWait();
        return answerNow(ServiceStatus::NotAvailable, done);
    case Outcome::Done:
        break;
    }
    return answerNow(ServiceStatus::Success, done);
}

// The id is tested before the sign-in, so an unknown id is named as such even when nobody is
// signed in.
std::optional<ServiceStatus> LocalGameServices::refusal(const Record& record) const {
    const bool known =
        record.isScore ? m_catalog.leaderboard(record.id) : m_catalog.achievement(record.id);
    if (!known) {
        logWarning(std::string("game services: no ") +
                   (record.isScore ? "leaderboard" : "achievement") + " \"" + record.id + "\"");
        return ServiceStatus::UnknownId;
    }
    if (!m_signedIn) {
        return ServiceStatus::NotSignedIn;
    }
    return std::nullopt;
}

// The pointers go into m_records, which must not change until the write is over. Unchecked records
// are passed over and wait for their own request. On failure nothing is removed.
LocalGameServices::Outcome LocalGameServices::writeRecords() {
    std::vector<const Record*> checked;
    for (const Record& record : m_records) {
        if (record.checked) {
            checked.push_back(&record);
        }
    }
    const Outcome outcome = m_db->write(checked);
    if (outcome != Outcome::Done) {
        return outcome;
    }
    std::erase_if(m_records, [](const Record& record) { return record.checked; });
    // Ends the spell that sayRecordsWait opened, so a later failure is announced again.
    if (m_saidRecordsWait) {
        m_saidRecordsWait = false;
        logInfo("game services file " + m_options.file.string() +
                " takes writes again; the scores and achievements kept back are written");
    }
    return outcome;
}

// Warns once per spell of failure, not once per waiting report.
void LocalGameServices::sayRecordsWait() {
    if (m_saidRecordsWait) {
        return;
    }
    m_saidRecordsWait = true;
    logWarning("game services file " + m_options.file.string() + " " +
               m_db->lastFailure().whatIsWrong() +
               "; its scores and achievements are kept and written as soon as it takes them");
}

void LocalGameServices::showLeaderboards() {
    // Another screen would replace the sign-in screen while its request still waits for an answer.
    if (!m_signedIn || m_askingSignIn) {
        return;
    }
    // show clears the screen, so it has to come before the boards are added.
    show(ServiceScreen::Kind::Leaderboards);
    // Worked out once, so that all boards agree on what today is, even around midnight.
    const auto [dayStart, dayEnd] = localDay(now());
    for (const ServiceCatalog::Entry& entry : m_catalog.leaderboards()) {
        ServiceScreen::Board board;
        board.title = ServiceCatalog::text(entry.titles, m_language);
        board.best = m_db->best(entry.id, std::numeric_limits<std::int64_t>::min(), kNoLimit);
        board.todayBest = m_db->best(entry.id, dayStart, dayEnd);
        board.top = m_db->top(entry.id);
        m_screen.boards.push_back(std::move(board));
    }
}

void LocalGameServices::showAchievements() {
    if (!m_signedIn || m_askingSignIn) {
        return;
    }
    show(ServiceScreen::Kind::Achievements);
    const std::string locked = m_catalog.screenText("locked", m_language);
    const std::string unlocked = m_catalog.screenText("unlocked", m_language);
    for (const ServiceCatalog::Entry& entry : m_catalog.achievements()) {
        ServiceScreen::Achievement shown;
        shown.title = ServiceCatalog::text(entry.titles, m_language);
        shown.description = ServiceCatalog::text(entry.descriptions, m_language);
        // An achievement without a report, or one that could not be read, keeps its default
        // progress and shows as locked.
        if (const auto stored = m_db->achievement(entry.id)) {
            shown.progress = stored->first;
            if (stored->second) {
                shown.unlockedDate = localDate(*stored->second);
            }
        }
        shown.status = locked;
        // The date doubles as the unlocked mark: it is set only when an unlock time is stored.
        if (!shown.unlockedDate.empty()) {
            shown.status = unlocked;
            if (const std::size_t at = shown.status.find("{date}"); at != std::string::npos) {
                shown.status.replace(at, 6, shown.unlockedDate);
            }
        }
        m_screen.achievements.push_back(std::move(shown));
    }
}

// Only notes the answer to a sign-in; the waiting attempt stores the account or gives up. On the
// other screens either answer just closes them.
void LocalGameServices::answerScreen(bool accept) {
    if (m_screen.kind == ServiceScreen::Kind::SignIn && m_askingSignIn) {
        m_signInAnswer = accept;
    }
    if (m_screen.kind != ServiceScreen::Kind::None) {
        hide();
    }
}

// Handles count from 1, so 0 can stand for "none" in a failed open. Handle 1 is element 0;
// anything outside 1 to the number of open games gives null.
const LocalGameServices::OpenGame* LocalGameServices::openGame(int savedGame) const {
    if (savedGame < 1 || savedGame > int(m_openGames.size())) {
        return nullptr;
    }
    return &m_openGames[std::size_t(savedGame - 1)];
}

// Each open that succeeds gives a new handle with its own version, even for the same name. With
// handles 1 and 2 both at version 3, a commit through 1 stores version 4, and one through 2 then
// finds 4 and becomes the conflict.
void LocalGameServices::openSavedGame(std::string_view name, Opened done) {
    const auto answer = [done](ServiceStatus status, int handle) {
        if (done) {
            done(status, handle);
        }
        return true;
    };
    later(
        m_options.timeoutSeconds,
        [this, name = std::string(name), answer] {
            if (!m_signedIn) {
                return answer(ServiceStatus::NotSignedIn, 0);
            }
            // Built afresh at each attempt, so the play time starts at the attempt that succeeds,
            // not at the request.
            OpenGame game{name, 0, 0.0, m_options.clock()};
            switch (m_db->openSaved(name, game)) {
            case Outcome::Busy:
                return false;
            case Outcome::Failed:
                return answer(ServiceStatus::NotAvailable, 0);
            case Outcome::Done:
                break;
            }
            m_openGames.push_back(std::move(game));
            return answer(ServiceStatus::Success, int(m_openGames.size()));
        },
        [answer] { answer(ServiceStatus::TimedOut, 0); });
}

void LocalGameServices::readSavedGame(int savedGame, Read done) {
    const auto answer = [done](ServiceStatus status, std::vector<std::uint8_t> bytes) {
        if (done) {
            done(status, std::move(bytes));
        }
        return true;
    };
    later(
        m_options.timeoutSeconds,
        [this, savedGame, answer] {
            // The handle is looked up when the attempt runs, so one opened between the call and
            // the attempt is already known.
            const OpenGame* game = openGame(savedGame);
            if (!game) {
                return answer(ServiceStatus::UnknownId, {});
            }
            if (!m_signedIn) {
                return answer(ServiceStatus::NotSignedIn, {});
            }
            std::vector<std::uint8_t> bytes;
            switch (m_db->readSaved(game->name, bytes)) {
            case Outcome::Busy:
                return false;
            case Outcome::Failed:
                return answer(ServiceStatus::NotAvailable, {});
            case Outcome::Done:
                break;
            }
            return answer(ServiceStatus::Success, std::move(bytes));
        },
        [answer] { answer(ServiceStatus::TimedOut, {}); });
}

void LocalGameServices::commitSavedGame(int savedGame, std::string_view description,
                                        std::vector<std::uint8_t> bytes, Done done) {
    later(
        m_options.timeoutSeconds,
        [this, savedGame, description = std::string(description), bytes = std::move(bytes), done] {
            if (!openGame(savedGame)) {
                return answerNow(ServiceStatus::UnknownId, done);
            }
            if (!m_signedIn) {
                return answerNow(ServiceStatus::NotSignedIn, done);
            }
            OpenGame& game = m_openGames[std::size_t(savedGame - 1)];
            // Read once, so the play time stored and the new starting point below meet without a
            // gap.
            const double clock = m_options.clock();
            // With 100 s played before, opened at 20 and committed at 50, this gives 130 s. The
            // max keeps a clock that ran backwards from taking time away.
            const double played = game.playedBefore + std::max(clock - game.openedAt, 0.0);
            switch (m_db->commitSaved(game, description, bytes, played, now())) {
            case Outcome::Busy:
                return false;
            case Outcome::Failed:
                return answerNow(ServiceStatus::NotAvailable, done);
            case Outcome::Done:
                break;
            }
            // commitSaved has set playedBefore to the new total, so counting restarts here. Going
            // on from 130 s at 50, a commit at 60 gives 140 s; without this line the first 30 s
            // would count twice.
            game.openedAt = clock;
            return answerNow(ServiceStatus::Success, done);
        },
        [this, done] { answerNow(ServiceStatus::TimedOut, done); });
}

} // namespace sky
