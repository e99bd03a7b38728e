/*
 * Puts the SQLite key-value store through real files in a temporary folder: plain writes and
 * reopening, batches that fail, damaged files and files out of reach. The checks compare what the
 * store returns with the bytes on disk and the captured log. A damaged file must be moved aside
 * and replaced, while a good file that cannot be used for a while must stay untouched as the run
 * goes on in memory. Trouble comes from outside the store, through raw SQLite connections, mode
 * bits or replaced system calls, and in the out-of-reach tests an Undo object lifts it before the
 * file is opened once more.
 */
#include "sqlite/sqlite_key_value_store.h"

#include "core/log.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// gtest builds a new fixture object for every test, so files made by one test are not met by the
// next.
class SqliteStoreTest : public ::testing::Test {
protected:
    // The log is cleared as well as captured, because some tests expect it to be empty or to hold
    // exactly one line, and text from an earlier test would break that count.
    void SetUp() override {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }

    // Matches on the name prefix alone, so the database and its -wal companion do not count. The
    // order is whatever the directory iterator gives, so callers may rely on the number of entries
    // but not on their order.
    std::vector<std::filesystem::path> filesAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("skylorn.db.broken-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    // Replaces the whole content, as an ofstream opened like this truncates. The temporary stream
    // closes at the end of the statement, so the bytes are in the file before a store opens it.
    void writeFile(const std::string& bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::string fileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    skytest::TempFolder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this one
    // reads folder.path().
    std::filesystem::path file = folder.path() / "skylorn.db";
};

TEST_F(SqliteStoreTest, EveryWriteIsOnDiskAtOnceAndAReopenFindsIt) {
    {
        sky::SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.persistent());
        store.setInt("opStatistics0", 150);
        store.setFloat("TiltCenterY", 0.125f);
        store.setString("firstAccess", "done");
        store.setInt("gone", 1);
        store.deleteKey("gone");
        // Another connection sees each write while this one is still open: nothing waits
        // for a close or a later flush.
        sky::SqliteKeyValueStore reader(file);
        EXPECT_EQ(reader.getInt("opStatistics0"), 150);
        // Has to be checked while the connections are open, since SQLite normally removes the -wal
        // file when the last one closes.
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "skylorn.db-wal")) << "WAL journal";
    }
    sky::SqliteKeyValueStore store(file);
    EXPECT_EQ(store.getInt("opStatistics0"), 150);
    EXPECT_FLOAT_EQ(store.getFloat("TiltCenterY"), 0.125f);
    EXPECT_EQ(store.getString("firstAccess"), "done");
    EXPECT_FALSE(store.hasKey("gone"));
    // Neither the writes nor the three opens of a sound file may log a line.
    EXPECT_TRUE(sky::capturedLog().empty()) << sky::capturedLog();
}

// Another program's statement on the same file, for failures our store cannot cause itself.
void runOnFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper, so the calling test still goes on after a failed
    // open.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, ABatchThatFailsHalfWayLeavesEveryKeyAsItWas) {
    sky::SqliteKeyValueStore store(file);
    store.setInt("statsCoreTotal", 40);
    // A trigger is part of the file's schema, so it also acts on the store's connection, which is
    // already open. It refuses one key only, which is why other inserts keep working.
    runOnFile(file, "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'FirstAccess' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The refused key is third of four, with a set and a delete before it and a set after it. A
    // batch that kept its first half, or went on past the failure, would show up in one of the
    // three checks on the keys.
    sky::KeyValueBatch batch;
    batch.setInt("opStatistics0", 40);
    batch.deleteKey("statsCoreTotal");
    batch.setInt("FirstAccess", 1);
    batch.setInt("after", 1);
    EXPECT_FALSE(store.apply(batch));
    EXPECT_EQ(store.getInt("statsCoreTotal"), 40);
    EXPECT_FALSE(store.hasKey("opStatistics0"));
    EXPECT_FALSE(store.hasKey("after"));
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("refused"));
    store.setInt("later", 3);
    EXPECT_EQ(store.getInt("later"), 3) << "the store goes on after a failed batch";
}

TEST_F(SqliteStoreTest, ABatchWhileAnotherProgramHoldsTheFileChangesNothing) {
    sky::SqliteKeyValueStore store(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, so the store can still read but
    // cannot start a write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sky::KeyValueBatch batch;
    batch.setInt("k", 1);
    EXPECT_FALSE(store.apply(batch));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store.hasKey("k"));
    // The same batch object is applied a second time, so a failed apply must leave its changes in
    // it.
    EXPECT_TRUE(store.apply(batch)) << "once the file is free again";
    EXPECT_EQ(store.getInt("k"), 1);
}

TEST_F(SqliteStoreTest, MakesItsFolder) {
    // Neither "a" nor "b" exists yet, so the store has to make more than one level.
    const std::filesystem::path deep = folder.path() / "a" / "b" / "skylorn.db";
    sky::SqliteKeyValueStore store(deep);
    store.setInt("k", 3);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(std::filesystem::exists(deep));
}

// The bytes are a std::string and not a C string because they can hold zero bytes.
struct Damage {
    const char* name;
    std::string bytes;
};

// gtest finds this function by its name and argument types. Without it a failure would dump the
// raw memory of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreFile : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreFile, IsMovedAsideWithAMessageAndAFreshStoreStarts) {
    writeFile(GetParam().bytes);
    {
        // The store is closed at the end of this block, so the 4 read at the end of the test has
        // to come from the file.
        sky::SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("opSettings2", 10), 10) << "defaults";
        store.setInt("opSettings2", 4);
    }
    const std::vector<std::filesystem::path> aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    const std::string keptBytes{std::istreambuf_iterator<char>(kept), {}};
    // Compared inside EXPECT_TRUE, so that a mismatch prints the short message and not kilobytes
    // of binary data.
    EXPECT_TRUE(keptBytes == GetParam().bytes) << "the old file is kept as it was";
    const std::string log(sky::capturedLog());
    EXPECT_THAT(log, HasSubstr("moved it to " + aside[0].string()));
    // A damage report from SQLite can span several lines, as with DamagedFreeSpace, and must still
    // end up as one line in the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
    sky::SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.getInt("opSettings2"), 4) << "the fresh store is the one kept";
}

std::string damagedDatabase() {
    // A real header followed by pages of noise: SQLite opens it and then finds the damage.
    std::string bytes("SQLite format 3\0", 16);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    // Fills up to 4096 * 3 = 12288 bytes: 16 + 8 are already there, so 12264 are added.
    bytes += std::string(4096 * 3 - bytes.size(), '\x5a');
    return bytes;
}

// A sound store whose first tree page then has its free-space count overwritten: SQLite
// opens it, and quick_check answers over several lines.
std::string damagedFreeSpace() {
    const skytest::TempFolder scratch;
    const std::filesystem::path path = scratch.path() / "made.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The page size has to be set before the first table is made. The 300 rows hold 6 + 20
    // characters each, 7800 bytes at least, so the table needs more than one page of 1024 bytes.
    sqlite3_exec(db,
                 "PRAGMA page_size=1024;"
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
                 "  INSERT INTO entries SELECT printf('key%03d', i), 'twenty letters long!' FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Page two starts at offset 1024, so this changes bytes 1027 to 1030. Four bytes replace four,
    // which leaves the file's length and everything behind them in place.
    bytes.replace(1024 + 3, 4, std::string("\x00\x07\x00\x01", 4));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFile,
                         ::testing::Values(Damage{"Garbage", "this is not a database at all"},
                                           Damage{"DamagedPages", damagedDatabase()},
                                           Damage{"DamagedFreeSpace", damagedFreeSpace()}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, TwoDamagedStartsKeepBothOldFiles) {
    writeFile("garbage one");
    { sky::SqliteKeyValueStore store(file); }
    // Overwrites the fresh database left by the first start, so the second start meets damage
    // again and must find a new name for it instead of replacing the file already set aside.
    writeFile("garbage two");
    { sky::SqliteKeyValueStore store(file); }
    EXPECT_EQ(filesAside().size(), 2u);
}

// Lifts a trouble put on the store when it goes.
class Undo {
public:
    explicit Undo(std::function<void()> undo) : m_undo(std::move(undo)) {}
    // The function must not be empty: calling an empty std::function throws, and an exception
    // leaving a destructor ends the program.
    ~Undo() { m_undo(); }
    // A copy would run the undo twice, which for the locked file would close the same SQLite
    // handle again.
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    std::function<void()> m_undo;
};

// Root reads and writes whatever the mode bits say, so a root test run meets them as
// nobody for a while. Null when root cannot take another id.
std::unique_ptr<Undo> asAnotherUser() {
    // Mode bits already bind an ordinary user, so there is nothing to change or undo. The result
    // still must not be null, because callers take null to mean that the trouble cannot be set up.
    if (::geteuid() != 0) {
        return std::make_unique<Undo>([] {});
    }
    constexpr uid_t kNobody = 65534;
    // Only the effective id is given up. The real and saved ids stay root, which is what lets the
    // undo go back to 0.
    if (::seteuid(kNobody) != 0) {
        return nullptr;
    }
    return std::make_unique<Undo>([] { EXPECT_EQ(::seteuid(0), 0); });
}

std::unique_ptr<Undo> withMode(const std::filesystem::path& file, std::filesystem::perms mode) {
    // Comes before the change of user, since only the file's owner or root may set its mode.
    std::filesystem::permissions(file, mode);
    std::unique_ptr<Undo> user = asAnotherUser();
    if (!user) {
        return nullptr;
    }
    // std::function needs a callable that can be copied, so the unique_ptr is turned into a
    // shared_ptr before it is captured.
    return std::make_unique<Undo>([file, user = std::shared_ptr<Undo>(std::move(user))]() mutable {
        // The root id must be back before the mode is restored, or the call would be refused.
        user.reset();
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
    });
}

std::unique_ptr<Undo> lockedByAnotherProgram(const std::filesystem::path& file) {
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    // The entries table must exist already, so a store has to have opened the file before. In WAL
    // mode BEGIN EXCLUSIVE alone would still let readers in; the exclusive locking mode keeps them
    // out too.
    EXPECT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO entries VALUES ('held', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    // The lambda owns the handle from here on. Rolling back drops the 'held' row, so the file's
    // content stays as it was.
    return std::make_unique<Undo>([holder] {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    });
}

// Reports failure as write does, with -1 and errno, so SQLite takes its usual path for a full
// disk.
ssize_t writeToFullDisk(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

ssize_t writeToFullDiskAt(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

// Every write of SQLite's own file layer fails as on a full disk, reads still work.
std::unique_ptr<Undo> onAFullDisk(const std::filesystem::path&) {
    // Null asks for the default file layer. The replaced calls act on the whole process until they
    // are undone, so no other database can be written through this layer in the meantime.
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::pair<const char*, sqlite3_syscall_ptr> calls[] = {
        {"write", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDisk)},
        {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDiskAt)},
        {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDiskAt)},
    };
    int replaced = 0;
    for (const auto& [name, call] : calls) {
        // A name that the file layer does not know gives another code and adds 0. Plain write plus
        // one positioned form makes the 2 required below.
        replaced += vfs->xSetSystemCall(vfs, name, call) == SQLITE_OK;
    }
    EXPECT_GE(replaced, 2) << "the file layer writes through write and a positioned write";
    // With a null name SQLite puts back all its default system calls at once.
    return std::make_unique<Undo>([vfs] { vfs->xSetSystemCall(vfs, nullptr, nullptr); });
}

// Calling put brings the trouble about and returns the object that lifts it, or null if this
// machine does not allow it. The text in says must turn up both in the store's reason and in the
// log.
struct Trouble {
    const char* name;
    std::function<std::unique_ptr<Undo>(const std::filesystem::path& file)> put;
    const char* says;
};

void PrintTo(const Trouble& trouble, std::ostream* out) {
    *out << trouble.name;
}

class StoreOutOfReach : public SqliteStoreTest, public ::testing::WithParamInterface<Trouble> {};

// A good save the machine keeps out of reach for a while is still there afterwards.
TEST_P(StoreOutOfReach, IsLeftAsItIsAndTheRunGoesOnInMemory) {
    {
        sky::SqliteKeyValueStore store(file);
        store.setInt("bestScore0", 31);
    }
    // Read after the store is closed, when SQLite has moved the value from the write-ahead log
    // into the main file.
    const std::string before = fileBytes();
    // Whoever meets the trouble could move the file aside.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    {
        // Declared before the store and so destroyed after it: the store also closes under the
        // trouble, and only then is the file free again.
        const std::unique_ptr<Undo> trouble = GetParam().put(file);
        if (!trouble) {
            GTEST_SKIP() << "running as root without leave to take another user's id, so "
                            "mode bits cannot be met";
        }
        sky::SqliteKeyValueStore store(file);
        EXPECT_FALSE(store.persistent());
        const std::string reason(store.unsavedReason());
        EXPECT_THAT(reason, HasSubstr(file.string()));
        EXPECT_THAT(reason, HasSubstr(GetParam().says));
        store.setInt("bestScore0", 5);
        EXPECT_EQ(store.getInt("bestScore0"), 5) << "the run keeps its values in memory";
    }
    const std::string log(sky::capturedLog());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "said once, on one line: " << log;
    EXPECT_THAT(log, HasSubstr(GetParam().says));
    EXPECT_TRUE(filesAside().empty()) << log;
    EXPECT_TRUE(fileBytes() == before) << "the file is as it was";
    // Expects 31 and not 5, so what was set in memory during the trouble must not reach the file
    // later.
    sky::SqliteKeyValueStore again(file);
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.getInt("bestScore0"), 31) << "the good save is still there";
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, StoreOutOfReach,
    ::testing::Values(Trouble{"LockedByAnotherProgram", lockedByAnotherProgram,
                              "is locked by another program"},
                      Trouble{"ReadOnly",
                              [](const std::filesystem::path& file) {
                                  return withMode(file, std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
                              },
                              "is read-only"},
                      Trouble{"AnotherUsersFile",
                              [](const std::filesystem::path& file) {
                                  // With no bits set even the owner is refused, so this case also
                                  // works when the tests do not run as root.
                                  return withMode(file, std::filesystem::perms::none);
                              },
                              "permission denied"},
                      Trouble{"DiskFull", onAFullDisk, "the disk is full"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeFallsBackToMemory) {
    writeFile("a file where the folder should be");
    // The parent of this path is a regular file, so no folder can be made there.
    sky::SqliteKeyValueStore store(file / "skylorn.db");
    EXPECT_FALSE(store.persistent());
    store.setInt("k", 8);
    EXPECT_EQ(store.getInt("k"), 8) << "the run still keeps its values";
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("will not be kept"));
}

} // namespace
