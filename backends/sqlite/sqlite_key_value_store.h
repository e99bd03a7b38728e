#pragma once

#include "platform/key_value_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

// The store as one SQLite file. Every write is its own committed transaction, so a crash
// loses at most the write in flight. A file SQLite finds damaged or not a database is
// moved aside (its name gets a timestamp) and a fresh one started. Any other file it
// cannot use (locked, read-only, not ours, on a full or failing disk) is left as it is:
// the values then live in memory for this run, and unsavedReason says why.
class SqliteKeyValueStore : public KeyValueStore {
public:
    explicit SqliteKeyValueStore(std::filesystem::path file);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    const std::filesystem::path& file() const { return m_file; }
    bool persistent() const { return m_persistent; } // false: fell back to memory
    std::string_view unsavedReason() const override { return m_unsavedReason; }

    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    bool apply(const KeyValueBatch& batch) override;

protected:
    std::optional<StoredValue> read(std::string_view key) const override;
    void write(std::string_view key, const StoredValue& value) override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct Statements {
        Statement select;
        Statement exists;
        Statement upsert;
        Statement remove;
        Statement removeAll;
        Statement begin;
        Statement commit;
        Statement rollback;
    };

    struct Failure {
        int code;        // SQLite's extended result code
        int systemError; // errno behind an I/O or open failure, else 0
        std::string message;
    };

    static bool damaged(const Failure& failure);
    static std::string whatIsWrong(const Failure& failure);

    std::string openFile(); // why it cannot be used, empty on success
    std::optional<Failure> open(const std::filesystem::path& path);
    std::optional<Failure> prepareAll();
    std::optional<Failure> execute(const char* sql) const;
    Failure lastFailure() const;
    void close();
    bool writeRow(std::string_view key, const StoredValue& value);
    bool removeRow(std::string_view key);
    bool stepOnce(const Statement& statement);
    void reportFailure(const char* action) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    Statements m_statements;
    bool m_persistent = false;
    std::string m_unsavedReason;
};

} // namespace sky
