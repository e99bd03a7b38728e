#include "sqlite/sqlite_key_value_store.h"

#include "core/log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

namespace sky {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Clears the statement's bindings and rewinds it whichever way the call leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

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
    for (int n = 2; std::filesystem::exists(withSuffix(file, suffix), error); ++n) {
        suffix = ".broken-" + timestamp() + "-" + std::to_string(n);
    }
    const std::filesystem::path aside = withSuffix(file, suffix);
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path path = withSuffix(file, companion);
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            std::filesystem::rename(path, withSuffix(aside, companion), ignored);
        }
    }
    return aside;
}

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
    if (const std::string problem = openFile(); !problem.empty()) {
        logError("store file " + m_file.string() + " cannot be used (" + problem +
                 "); settings and scores of this run will not be kept");
        if (const std::optional<Failure> memory = open(":memory:")) {
            logError("the store cannot even run in memory: " + memory->message);
            close();
        }
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    close();
}

std::string SqliteKeyValueStore::openFile() {
    std::error_code error;
    if (m_file.has_parent_path()) {
        std::filesystem::create_directories(m_file.parent_path(), error);
        if (error) {
            return "its folder cannot be made: " + error.message();
        }
    }
    std::optional<Failure> failure = open(m_file);
    if (!failure) {
        m_persistent = true;
        return {};
    }
    close();
    // A busy file belongs to another running copy of the game and is fine; only a file that
    // cannot be read as a store goes aside.
    if (failure->code == SQLITE_BUSY || failure->code == SQLITE_LOCKED) {
        return failure->message;
    }
    const std::filesystem::path aside = moveAside(m_file);
    if (aside.empty()) {
        return failure->message + ", and it cannot be moved aside";
    }
    logWarning("store file " + m_file.string() + " cannot be read (" + failure->message +
               "); moved it to " + aside.string() + " and starting with defaults");
    failure = open(m_file);
    if (!failure) {
        m_persistent = true;
        return {};
    }
    close();
    return failure->message;
}

std::optional<SqliteKeyValueStore::Failure>
SqliteKeyValueStore::open(const std::filesystem::path& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (!m_db) {
            return Failure{SQLITE_NOMEM, "out of memory"};
        }
        return Failure{sqlite3_errcode(m_db), sqlite3_errmsg(m_db)};
    }
    sqlite3_busy_timeout(m_db, 1000);
    // quick_check reads every page, so a damaged file shows now rather than mid-game.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA quick_check", kSchema}) {
        if (std::optional<Failure> failure = execute(sql)) {
            return failure;
        }
    }
    return prepareAll();
}

std::optional<SqliteKeyValueStore::Failure> SqliteKeyValueStore::prepareAll() {
    struct Entry {
        Statement* statement;
        const char* sql;
    };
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
            return Failure{sqlite3_errcode(m_db), sqlite3_errmsg(m_db)};
        }
        entry.statement->reset(statement);
    }
    return std::nullopt;
}

void SqliteKeyValueStore::close() {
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
        return Failure{sqlite3_errcode(m_db), sqlite3_errmsg(m_db)};
    }
    const Statement statement(raw);
    const bool isCheck = std::string_view(sql).ends_with("quick_check");
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (isCheck && (!text || std::string_view(text) != "ok")) {
            return Failure{SQLITE_CORRUPT, text ? text : "damaged"};
        }
    }
    if (result != SQLITE_DONE) {
        return Failure{sqlite3_errcode(m_db), sqlite3_errmsg(m_db)};
    }
    return std::nullopt;
}

void SqliteKeyValueStore::reportFailure(const char* action) const {
    logWarning(std::string("store: ") + action +
               " failed: " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}

std::optional<StoredValue> SqliteKeyValueStore::read(std::string_view key) const {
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
        return columnValue(statement);
    }
    if (result != SQLITE_DONE) {
        reportFailure("reading");
    }
    return std::nullopt;
}

bool SqliteKeyValueStore::hasKey(std::string_view key) const {
    sqlite3_stmt* statement = m_statements.exists.get();
    if (!statement) {
        return false;
    }
    const StatementUse use(statement);
    return bindKey(statement, key) && sqlite3_step(statement) == SQLITE_ROW;
}

void SqliteKeyValueStore::write(std::string_view key, const StoredValue& value) {
    if (!writeRow(key, value)) {
        reportFailure("writing");
    }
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
            const std::string& text = std::get<std::string>(value);
            bound = sqlite3_bind_text(statement, 2, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
    return bound == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
    if (!removeRow(key)) {
        reportFailure("deleting");
    }
}

bool SqliteKeyValueStore::removeRow(std::string_view key) {
    sqlite3_stmt* statement = m_statements.remove.get();
    if (!statement) {
        return false;
    }
    const StatementUse use(statement);
    return bindKey(statement, key) && sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteKeyValueStore::stepOnce(const Statement& statement) {
    if (!statement) {
        return false;
    }
    const StatementUse use(statement.get());
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool SqliteKeyValueStore::apply(const KeyValueBatch& batch) {
    if (!stepOnce(m_statements.begin)) {
        reportFailure("starting a transaction");
        return false;
    }
    for (const KeyValueBatch::Change& change : batch.changes()) {
        const bool done =
            change.value ? writeRow(change.key, *change.value) : removeRow(change.key);
        if (!done) {
            reportFailure("writing together");
            stepOnce(m_statements.rollback);
            return false;
        }
    }
    if (!stepOnce(m_statements.commit)) {
        reportFailure("committing");
        stepOnce(m_statements.rollback);
        return false;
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
    }
}

} // namespace sky
