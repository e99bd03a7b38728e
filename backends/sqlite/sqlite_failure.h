#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace sky {

// Why an SQLite file could not be opened or written, in the words the store and the
// game-services file both tell the player.
struct SqliteFailure {
    int code = 0;        // SQLite's extended result code
    int systemError = 0; // errno behind an I/O or open failure, else 0
    std::string message;

    // The connection's last failure.
    static SqliteFailure of(sqlite3* db);

    bool damaged() const; // SQLite finds the file damaged or not a database
    // The file cannot take a write now that it may take later (another program holds it,
    // the disk is full or failing); nothing is wrong with the write itself.
    bool passing() const;
    // What is wrong with the file, to follow its name: "is read-only", ...
    std::string whatIsWrong() const;
};

// Opens the file to read and write it, making it when missing. SQLite opens a file it may
// not write for reading instead: that is reported read-only before anything has read it, so
// nothing is made beside it (a WAL file's -wal and -shm). *db is set either way, for the
// caller to close.
std::optional<SqliteFailure> openForWriting(const std::filesystem::path& path, sqlite3** db);

} // namespace sky
