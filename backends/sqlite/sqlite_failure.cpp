#include "sqlite/sqlite_failure.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <system_error>

namespace sky {

namespace {

#ifdef __EMSCRIPTEN__
// A page's files live in memory until the page writes them to the browser's storage; every
// commit asks it to, so that what was committed outlives the tab.
int askThePageToKeepTheFile(void*) {
    EM_ASM({
        if (Module.storeCommitted)
            Module.storeCommitted();
    });
    return 0; // the commit goes ahead
}
#endif

} // namespace

SqliteFailure SqliteFailure::of(sqlite3* db) {
    if (!db) {
        return {SQLITE_NOMEM, 0, "out of memory"};
    }
    const int code = sqlite3_extended_errcode(db);
    // SQLite keeps the system's error only for these; for others it may be an old one.
    const bool fromSystem = (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN;
    return {code, fromSystem ? sqlite3_system_errno(db) : 0, sqlite3_errmsg(db)};
}

bool SqliteFailure::damaged() const {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteFailure::passing() const {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

std::string SqliteFailure::whatIsWrong() const {
    const int primary = code & 0xff;
    const int system = systemError;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return "is locked by another program";
    }
    if (primary == SQLITE_READONLY || system == EROFS) {
        return "is read-only";
    }
    if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
        return "cannot be written: the disk is full";
    }
    if (primary == SQLITE_PERM || primary == SQLITE_AUTH || system == EACCES || system == EPERM) {
        return "cannot be opened: permission denied";
    }
    std::string text = "cannot be used: " + message;
    if (system != 0) {
        text += " (" + std::error_code(system, std::generic_category()).message() + ")";
    }
    return text;
}

std::optional<SqliteFailure> openForWriting(const std::filesystem::path& path, sqlite3** db) {
    if (sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return SqliteFailure::of(*db);
    }
    if (sqlite3_db_readonly(*db, "main") == 1) {
        return SqliteFailure{SQLITE_READONLY, 0, sqlite3_errstr(SQLITE_READONLY)};
    }
#ifdef __EMSCRIPTEN__
    sqlite3_commit_hook(*db, askThePageToKeepTheFile, nullptr);
#endif
    return std::nullopt;
}

} // namespace sky
