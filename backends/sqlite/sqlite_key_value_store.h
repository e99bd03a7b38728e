#pragma once

#include "platform/key_value_store.h"
#include "sqlite/sqlite_failure.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

// The store as one SQLite file. Every write is its own committed transaction, so a crash
// loses at most the write in flight. A file SQLite finds damaged or not a database is
// moved aside (its name gets a timestamp) and a fresh one started. Any other file it
// cannot use (locked, read-only, not ours, on a full or failing disk) is left as it is:
// the values then live in memory for this run, and unsavedReason says why.
//
// A file that stops taking writes later in the run (another program holds it, the disk
// fills) keeps what it could not take in memory, where reads find it, and unsavedReason
// says why; every later write and the close try those changes again first, so nothing is
// lost once the file is free. Only the first write that meets a lock waits for it, briefly.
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

    using Failure = SqliteFailure;

    std::string openFile(); // why it cannot be used, empty on success
    std::optional<Failure> open(const std::filesystem::path& path);
    std::optional<Failure> prepareAll();
    std::optional<Failure> execute(const char* sql) const;
    Failure lastFailure() const;
    void close();
    void waitAtMost(int milliseconds) const; // for another connection's lock
    std::optional<Failure> inTransaction(const std::function<bool()>& writes);
    bool writeChanges(std::span<const KeyValueBatch::Change> changes);
    bool writeRow(std::string_view key, const StoredValue& value);
    bool removeRow(std::string_view key);
    bool stepOnce(const Statement& statement);
    void reportFailure(const char* action) const;
    void startHolding(const Failure& failure); // tells why, once
    void hold(std::span<const KeyValueBatch::Change> changes);
    bool writeHeld();

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    Statements m_statements;
    bool m_persistent = false;
    std::string m_unsavedReason;
    // What the file has not taken yet, the latest change of each key; none deletes it.
    std::map<std::string, std::optional<StoredValue>, std::less<>> m_held;
};

} // namespace sky
