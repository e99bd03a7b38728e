/*
 * Maps string keys to int, float or string values in one SQLite table, through statements prepared
 * once per connection. Construction opens the file, moves a damaged one aside and tries again, or
 * falls back to an in-memory database. write() and deleteKey() wrap one change in a batch for
 * apply(), which runs it in a transaction. When the failure may pass, the batch goes into m_held,
 * which read() and hasKey() look in before the table. writeHeld() must empty m_held before a newer
 * batch is written, so apply() calls it first, and the destructor calls it a last time.
 */
#include "sqlite/sqlite_key_value_store.h"

#include "core/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

namespace sky {

namespace {

// The value column has no declared type, so SQLite stores each value as it was bound: the text
// "12" stays text and the int 12 stays an integer. columnValue() relies on this to tell the types
// apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Long enough for another copy of the game to finish a write, short enough that a store
// held locked does not hold up the start.
constexpr int kOpenWaitMilliseconds = 250;
// A write waits longer, once: a game over may stall that long, a frame again and again not.
constexpr int kWriteWaitMilliseconds = 1000;

// Clears the statement's bindings and rewinds it whichever way the call leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    // The reset ends the statement's hold on the database: a SELECT left standing on a row would
    // keep its read transaction open. Clearing the bindings drops the pointers to the caller's
    // text, which SQLite did not copy.
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    // Borrowed; the unique_ptr in m_statements owns it.
    sqlite3_stmt* m_statement;
};

// SQLITE_STATIC makes SQLite use the key's bytes in place, so they must live until the bindings
// are cleared; callers have a StatementUse in scope for that. The length is passed, so the view
// needs no terminating zero.
bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Appends to the name itself, where operator/ would add a path component: "a.db" with "-wal" gives
// "a.db-wal".
std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// Renames the file and its journal companions out of the way; returns the new name of the
// file, or an empty path when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::string suffix = ".broken-" + timestamp();
    std::error_code error;
    // The timestamp counts whole seconds, so a second move within one second gets "-2", the next
    // "-3". Without the check, rename would replace the earlier copy on POSIX. An error from
    // exists() reads as "not there" and ends the loop.
    for (int n = 2; std::filesystem::exists(withSuffix(file, suffix), error); ++n) {
        suffix = ".broken-" + timestamp() + "-" + std::to_string(n);
    }
    const std::filesystem::path aside = withSuffix(file, suffix);
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    // The companions take the new name too, so that the set stays together and a fresh file under
    // the old name does not meet a stale log. A companion that cannot be moved does not undo the
    // move of the main file.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path path = withSuffix(file, companion);
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            std::filesystem::rename(path, withSuffix(aside, companion), ignored);
        }
    }
    return aside;
}

// quick_check answers in lines under a "*** in database main ***" heading; the first
// problem stands for the rest in a one-line message.
std::string firstProblem(std::string_view answer) {
    std::string first;
    int others = 0;
    while (!answer.empty()) {
        // Both min calls handle a last line without a newline: find gives npos, which is cut to
        // the length left. "*** in database main ***\nA\nB\nC" skips the heading, keeps A and
        // counts B and C, giving "A, and 2 more problems".
        const std::size_t end = std::min(answer.find('\n'), answer.size());
        const std::string_view line = answer.substr(0, end);
        answer.remove_prefix(std::min(end + 1, answer.size()));
        if (line.empty() || line.starts_with("***")) {
            continue;
        }
        if (first.empty()) {
            first = line;
        } else {
            ++others;
        }
    }
    if (first.empty()) {
        return "damaged";
    }
    if (others > 0) {
        first += ", and " + std::to_string(others) + " more problems";
    }
    return first;
}

// Call this while the statement still stands on its row, before the reset. NULL and blob values
// give no value.
std::optional<StoredValue> columnValue(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        if (value < INT_MIN || value > INT_MAX) {
            return std::nullopt; // not written by us
        }
        return StoredValue{int(value)};
    }
    case SQLITE_FLOAT:
        return StoredValue{float(sqlite3_column_double(statement, 0))};
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, so that the count is of the UTF-8 form. The
        // string copies the bytes because SQLite's pointer dies with the next step or reset.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        return StoredValue{std::string(text, std::size_t(sqlite3_column_bytes(statement, 0)))};
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void SqliteKeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : m_file(std::move(file)) {
    m_unsavedReason = openFile();
    if (m_unsavedReason.empty()) {
        return;
    }
    logError(m_unsavedReason +
             "; it is left as it is, and settings and scores of this run will not be kept");
    // m_persistent stays false and m_unsavedReason stays set for the whole run. If this fails too,
    // the closed store has no statements, and apply() keeps every change in m_held, where reads
    // still find it.
    if (const std::optional<Failure> memory = open(":memory:")) {
        logError("the store cannot even run in memory: " + memory->message);
        close();
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (m_persistent && !m_held.empty()) {
        waitAtMost(kWriteWaitMilliseconds);
        // False means the failure was a passing one and m_held is untouched, so its size is the
        // number of values lost. When the file refuses the changes outright, writeHeld() logs that
        // itself and returns true.
        if (!writeHeld()) {
            const std::size_t lost = m_held.size();
            logError(m_unsavedReason + " at the close; " + std::to_string(lost) +
                     (lost == 1 ? " value this run changed is lost"
                                : " values this run changed are lost"));
        }
    }
    close();
}

std::string SqliteKeyValueStore::openFile() {
    std::error_code error;
    if (m_file.has_parent_path()) {
        std::filesystem::create_directories(m_file.parent_path(), error);
        if (error) {
            return "store folder " + m_file.parent_path().string() +
                   " cannot be made: " + error.message();
        }
    }
    std::optional<Failure> failure = open(m_file);
    if (!failure) {
        m_persistent = true;
        return {};
    }
    // A failed open can leave a connection behind. It has to go before the file is renamed and
    // before m_db is used for another open.
    close();
    // Only what SQLite itself finds damaged goes aside. A file it cannot reach (locked,
    // read-only, not ours, a full or failing disk) may well hold good values.
    if (!failure->damaged()) {
        return "store file " + m_file.string() + " " + failure->whatIsWrong();
    }
    const std::filesystem::path aside = moveAside(m_file);
    if (aside.empty()) {
        return "store file " + m_file.string() + " cannot be read (" + failure->message +
               ") nor moved aside";
    }
    logWarning("store file " + m_file.string() + " cannot be read (" + failure->message +
               "); moved it to " + aside.string() + " and starting with defaults");
    // Tried once more only: a second failure is reported whatever its kind, and nothing further is
    // moved.
    failure = open(m_file);
    if (!failure) {
        m_persistent = true;
        return {};
    }
    close();
    return "store file " + m_file.string() + " " + failure->whatIsWrong();
}

// On failure m_db may be left open, and the caller must call close(). The steps share one
// connection, and the first failure ends them.
std::optional<SqliteKeyValueStore::Failure>
SqliteKeyValueStore::open(const std::filesystem::path& path) {
    if (std::optional<Failure> failure = openForWriting(path, &m_db)) {
        return failure;
    }
    waitAtMost(kOpenWaitMilliseconds);
    // quick_check reads every page, so a damaged file shows now rather than mid-game, and
    // before the switch to WAL writes to it.
    for (const char* sql :
         {"PRAGMA quick_check", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        if (std::optional<Failure> failure = execute(sql)) {
            return failure;
        }
    }
    // Comes last because preparing a statement on entries fails until the schema has made the
    // table.
    return prepareAll();
}

std::optional<SqliteKeyValueStore::Failure> SqliteKeyValueStore::prepareAll() {
    struct Entry {
        Statement* statement;
        const char* sql;
    };
    // BEGIN IMMEDIATE takes the write lock at the start, so another program's lock shows, and is
    // waited for, before any row has changed.
    const Entry entries[] = {
        {&m_statements.select, "SELECT value FROM entries WHERE key = ?1"},
        {&m_statements.exists, "SELECT 1 FROM entries WHERE key = ?1"},
        {&m_statements.upsert, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)"},
        {&m_statements.remove, "DELETE FROM entries WHERE key = ?1"},
        {&m_statements.removeAll, "DELETE FROM entries"},
        {&m_statements.begin, "BEGIN IMMEDIATE"},
        {&m_statements.commit, "COMMIT"},
        {&m_statements.rollback, "ROLLBACK"},
    };
    for (const Entry& entry : entries) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            // Statements prepared so far stay in m_statements until close() finalizes them.
            return lastFailure();
        }
        entry.statement->reset(statement);
    }
    return std::nullopt;
}

void SqliteKeyValueStore::close() {
    // The statements go first: sqlite3_close_v2 keeps a connection alive while any of its
    // statements is not finalized. A second close() does nothing, as m_db is null by then.
    m_statements = {};
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Runs one of our fixed statements to its end. quick_check answers "ok" or the problems.
std::optional<SqliteKeyValueStore::Failure> SqliteKeyValueStore::execute(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return lastFailure();
    }
    // Owns the statement from here, so each return below finalizes it.
    const Statement statement(raw);
    const bool isCheck = std::string_view(sql).ends_with("quick_check");
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (isCheck && (!text || std::string_view(text) != "ok")) {
            // SQLite itself reports no error for such a row. The code given here makes damaged()
            // true, and that sends the file aside in openFile().
            return Failure{SQLITE_CORRUPT, 0, firstProblem(text ? text : "")};
        }
    }
    if (result != SQLITE_DONE) {
        return lastFailure();
    }
    return std::nullopt;
}

// Ask right after the failing call: a later call on the same connection may replace the error.
SqliteKeyValueStore::Failure SqliteKeyValueStore::lastFailure() const {
    return Failure::of(m_db);
}

void SqliteKeyValueStore::waitAtMost(int milliseconds) const {
    if (m_db) {
        // Replaces the earlier limit and lasts until the next call; 0 makes a locked database fail
        // at once.
        sqlite3_busy_timeout(m_db, milliseconds);
    }
}

void SqliteKeyValueStore::reportFailure(const char* action) const {
    logWarning(std::string("store: ") + action +
               " failed: " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}

std::optional<StoredValue> SqliteKeyValueStore::read(std::string_view key) const {
    // A held entry without a value is a deletion not yet written, so it answers "no value" even if
    // the table still has the old row.
    if (const auto held = m_held.find(key); held != m_held.end()) {
        return held->second;
    }
    sqlite3_stmt* statement = m_statements.select.get();
    if (!statement) {
        return std::nullopt;
    }
    const StatementUse use(statement);
    if (!bindKey(statement, key)) {
        reportFailure("reading");
        return std::nullopt;
    }
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        // The result is built before the StatementUse is destroyed, so the row is still there to
        // read.
        return columnValue(statement);
    }
    if (result != SQLITE_DONE) {
        reportFailure("reading");
    }
    return std::nullopt;
}

// Looks for the row only, not at its value: a key whose stored value read() cannot convert still
// counts as present.
bool SqliteKeyValueStore::hasKey(std::string_view key) const {
    if (const auto held = m_held.find(key); held != m_held.end()) {
        return held->second.has_value();
    }
    sqlite3_stmt* statement = m_statements.exists.get();
    if (!statement) {
        return false;
    }
    const StatementUse use(statement);
    return bindKey(statement, key) && sqlite3_step(statement) == SQLITE_ROW;
}

void SqliteKeyValueStore::write(std::string_view key, const StoredValue& value) {
    KeyValueBatch batch;
    batch.set(key, value);
    // The result can be dropped: a change that did not get through is by then either held or
    // logged.
    apply(batch);
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
    KeyValueBatch batch;
    batch.deleteKey(key);
    apply(batch);
}

bool SqliteKeyValueStore::writeRow(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* statement = m_statements.upsert.get();
    if (!statement) {
        return false;
    }
    const StatementUse use(statement);
    int bound = bindKey(statement, key) ? SQLITE_OK : SQLITE_ERROR;
    if (bound == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            bound = sqlite3_bind_int(statement, 2, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            bound = sqlite3_bind_double(statement, 2, double(*f));
        } else {
            // Whatever is neither int nor float is taken to be a string; std::get throws
            // otherwise, so a new kind of value needs its own branch.
            const std::string& text = std::get<std::string>(value);
            bound = sqlite3_bind_text(statement, 2, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
    return bound == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteKeyValueStore::removeRow(std::string_view key) {
    sqlite3_stmt* statement = m_statements.remove.get();
    if (!statement) {
        return false;
    }
    const StatementUse use(statement);
    // Deleting a key that is not there also ends in SQLITE_DONE and counts as success.
    return bindKey(statement, key) && sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteKeyValueStore::stepOnce(const Statement& statement) {
    if (!statement) {
        return false;
    }
    const StatementUse use(statement.get());
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool SqliteKeyValueStore::writeChanges(std::span<const KeyValueBatch::Change> changes) {
    // Stops at the first change that fails, and inTransaction() then rolls back those before it.
    // Changes run in batch order, so a later change to the same key wins.
    return std::all_of(changes.begin(), changes.end(), [this](const KeyValueBatch::Change& change) {
        return change.value ? writeRow(change.key, *change.value) : removeRow(change.key);
    });
}

// The failure is taken before the rollback, which would replace it.
std::optional<SqliteKeyValueStore::Failure>
SqliteKeyValueStore::inTransaction(const std::function<bool()>& writes) {
    if (!m_db) {
        // passing() accepts this code, so without a database apply() holds the changes instead of
        // dropping them.
        return Failure{SQLITE_CANTOPEN, 0, "no database"};
    }
    if (!stepOnce(m_statements.begin)) {
        // No transaction has begun, so there is none to roll back.
        return lastFailure();
    }
    if (writes() && stepOnce(m_statements.commit)) {
        return std::nullopt;
    }
    Failure failure = lastFailure();
    // Also needed after a failed COMMIT, which can leave the transaction open and make the next
    // BEGIN fail. The result is ignored because SQLite may have rolled back by itself already, for
    // instance on a full disk.
    stepOnce(m_statements.rollback);
    return failure;
}

// True means this batch is committed, be it to the file or to the in-memory database.
bool SqliteKeyValueStore::apply(const KeyValueBatch& batch) {
    if (!m_held.empty()) {
        // The file has been out of reach: this write does not wait for it again.
        waitAtMost(0);
        // Older changes go first. With a=1 held and a batch setting a=2, the table gets 1 and then
        // 2; if the file is still locked, m_held goes from a=1 to a=2. The other order would bring
        // the old value back.
        const bool free = writeHeld();
        waitAtMost(kWriteWaitMilliseconds);
        if (!free) {
            hold(batch.changes());
            return false;
        }
    } else {
        waitAtMost(kWriteWaitMilliseconds);
    }
    const std::optional<Failure> failure =
        inTransaction([&] { return writeChanges(batch.changes()); });
    if (!failure) {
        return true;
    }
    if (failure->passing()) {
        startHolding(*failure);
        hold(batch.changes());
    } else {
        // Not held: a change refused for such a reason would be refused again at each retry.
        logWarning("store: writing failed: " + failure->message);
    }
    return false;
}

// apply() gets here only with m_held empty, so the warning comes once for each spell of failing
// writes and not for every batch.
void SqliteKeyValueStore::startHolding(const Failure& failure) {
    if (!m_persistent) {
        return; // the reason it lives in memory is said already
    }
    m_unsavedReason = "store file " + m_file.string() + " " + failure.whatIsWrong();
    logWarning(m_unsavedReason +
               "; this run's changes are kept and written as soon as it takes them");
}

void SqliteKeyValueStore::hold(std::span<const KeyValueBatch::Change> changes) {
    for (const KeyValueBatch::Change& change : changes) {
        // A deletion is stored as an empty value rather than erased from the map, since the table
        // may still have a row for that key.
        m_held.insert_or_assign(change.key, change.value);
    }
}

// True once nothing is held back any more.
bool SqliteKeyValueStore::writeHeld() {
    // All held changes go in one transaction, so a failure leaves both the table and m_held as
    // they were. Key order is good enough, as each key has just one change.
    const std::optional<Failure> failure = inTransaction([this] {
        return std::all_of(m_held.begin(), m_held.end(), [this](const auto& held) {
            return held.second ? writeRow(held.first, *held.second) : removeRow(held.first);
        });
    });
    if (failure && failure->passing()) {
        return false;
    }
    if (failure) {
        // A change the file refuses whatever happens would stop every later one.
        logWarning("store: the changes kept back cannot be written (" + failure->message +
                   "); they are lost");
    } else if (m_persistent) {
        logInfo("store file " + m_file.string() +
                " takes writes again; the changes kept back "
                "are written");
    }
    // Reached after success and after a lasting refusal alike. The reason is cleared only for a
    // store on file; one in memory still keeps nothing after the run.
    m_held.clear();
    if (m_persistent) {
        m_unsavedReason.clear();
    }
    return true;
}

void SqliteKeyValueStore::deleteAll() {
    sqlite3_stmt* statement = m_statements.removeAll.get();
    if (!statement) {
        return;
    }
    const StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        reportFailure("deleting everything");
        return;
    }
    // Only once the rows are gone: the held changes are older than this deletion and would bring
    // values back if written later. When the deletion fails they stay held.
    m_held.clear();
    if (m_persistent) {
        m_unsavedReason.clear();
    }
}

} // namespace sky
