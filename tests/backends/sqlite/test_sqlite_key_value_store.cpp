/*
 * Opens the SQLite key-value store on real files in a temporary folder and compares what the store
 * answers with what the file holds and what was logged. The fixture captures the log and names one
 * database file, which the tests then damage, lock or make unwritable. Free helpers use SQLite
 * connections of their own, so they see what is committed and not what the store keeps in memory.
 * Troubles are handed over as Undo objects that end the trouble when destroyed, so the order in
 * which the store and the Undo go away decides what a test proves.
 */
#include "sqlite/sqlite_key_value_store.h"

#include "core/log.h"
#include "support/file_trouble.h"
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
#include <optional>
#include <string>
#include <vector>

namespace {

using skytest::Undo;
using skytest::withMode;
using ::testing::HasSubstr;

// googletest builds a new fixture for each test, so a file moved aside in one test is not counted
// in another.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        // Several tests count the newlines in the captured log, so the capture has to start empty.
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }

    // Finds files by the fixed start of the name, since what follows "broken-" is up to the store.
    // A directory is listed in no set order, so callers use the count, or the one entry when there
    // is exactly one.
    std::vector<std::filesystem::path> filesAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("skylorn.db.broken-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    // Replaces the whole file. The unnamed stream is closed at the end of the statement, so the
    // bytes are in place before a caller opens a store on them.
    void writeFile(const std::string& bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Reads the main database file only. Changes still waiting in the -wal file beside it do not
    // show here.
    std::string fileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    skytest::TempFolder folder;
    // Declared after the folder because its initializer calls folder.path(), and members are
    // initialized in the order they are declared.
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
        // Checked while the connections are open, because SQLite normally removes the WAL file
        // when the last one closes.
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "skylorn.db-wal")) << "WAL journal";
    }
    // Both earlier connections ended with the block, so these values can only come from the file.
    // 0.125 is a power of two and loses nothing as a float.
    sky::SqliteKeyValueStore store(file);
    EXPECT_EQ(store.getInt("opStatistics0"), 150);
    EXPECT_FLOAT_EQ(store.getFloat("TiltCenterY"), 0.125f);
    EXPECT_EQ(store.getString("firstAccess"), "done");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_TRUE(sky::capturedLog().empty()) << sky::capturedLog();
}

// Another program's statement on the same file, for failures our store cannot cause itself.
void runOnFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only, which is why it returns void; the calling test
    // carries on after a failure.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The batch has four changes and the trigger refuses the third. RAISE(ABORT) undoes only the
// statement that hit it and leaves the transaction open, so the set of opStatistics0 and the
// delete of statsCoreTotal disappear only if the store rolls the batch back itself.
TEST_F(SqliteStoreTest, ABatchThatFailsHalfWayLeavesEveryKeyAsItWas) {
    sky::SqliteKeyValueStore store(file);
    store.setInt("statsCoreTotal", 40);
    // Created after the first setInt, through another connection. The WHEN clause matches one key
    // exactly, so the write of "later" at the end passes.
    runOnFile(file, "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'FirstAccess' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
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

// What another connection finds in the file, with none for a missing key.
std::optional<int> intInFile(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &statement, nullptr);
    // SQLITE_STATIC makes SQLite use the caller's pointer without a copy, so the key has to stay
    // alive until the finalize below.
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    std::optional<int> value;
    // Without a row the optional stays empty, which keeps a missing key apart from a stored 0.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Another program holding the file for a while (the sqlite3 shell's BEGIN EXCLUSIVE) costs
// nothing once it lets go: the run reads what it wrote, and the next write takes it all.
TEST_F(SqliteStoreTest, WritesWhileAnotherProgramHoldsTheFileAreKeptUntilItIsFree) {
    sky::SqliteKeyValueStore store(file);
    store.setInt("gone", 1);
    // Taken after "gone" is committed, so the file still has 1 for that key while the store
    // already reports it deleted.
    std::unique_ptr<Undo> holder = skytest::heldByAnotherProgram(file);
    sky::KeyValueBatch batch;
    batch.setInt("NS1", 140);
    batch.setInt("opStatistics0", 12);
    EXPECT_FALSE(store.apply(batch)) << "not in the file yet";
    // Overrides the 12 from the refused batch. The last value has to win, both in the store now
    // and in the file later.
    store.setInt("opStatistics0", 13);
    store.deleteKey("gone");
    // This read gets through while the file is held, since in WAL mode a writer does not shut
    // readers out.
    EXPECT_EQ(intInFile(file, "NS1"), std::nullopt);
    EXPECT_EQ(intInFile(file, "gone"), 1);
    EXPECT_EQ(store.getInt("NS1"), 140) << "the run goes on with what it wrote";
    EXPECT_EQ(store.getInt("opStatistics0"), 13);
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_THAT(std::string(store.unsavedReason()),
                HasSubstr(file.string() + " is locked by another program"));
    std::string log(sky::capturedLog());
    // Three changes were turned back by now, the batch, the setInt and the deleteKey, yet the log
    // has a single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "said once: " << log;

    holder.reset();
    sky::KeyValueBatch next;
    next.setInt("opSettings2", 8);
    // A batch of one key carries the backlog with it: NS1 becomes 140, opStatistics0 13, "gone" is
    // removed, and opSettings2 becomes 8.
    EXPECT_TRUE(store.apply(next));
    EXPECT_TRUE(store.unsavedReason().empty()) << "the notice goes with the cause";
    EXPECT_EQ(intInFile(file, "NS1"), 140) << "the kept changes went too";
    EXPECT_EQ(intInFile(file, "opStatistics0"), 13);
    EXPECT_EQ(intInFile(file, "gone"), std::nullopt);
    EXPECT_EQ(intInFile(file, "opSettings2"), 8);
    log = sky::capturedLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "and once that it is over: " << log;
}

// The store sits in an optional so that the test picks the moment it is destroyed. The lock goes
// first and no write follows, which leaves the destructor as the only chance for NS2 to reach the
// file.
TEST_F(SqliteStoreTest, ChangesKeptBackReachTheFileAtTheCloseOnceItIsFree) {
    std::optional<sky::SqliteKeyValueStore> store(std::in_place, file);
    std::unique_ptr<Undo> holder = skytest::heldByAnotherProgram(file);
    store->setInt("NS2", 77);
    holder.reset();
    store.reset();
    EXPECT_EQ(intInFile(file, "NS2"), 77);
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("written"));
}

// The reverse order of the test above: the store closes while the lock is still there. NS3 = 1 was
// committed earlier and survives, while NS3 = 2 and DS3 = 2 are the two lost values. The log has
// one line for the lock and one for the loss.
TEST_F(SqliteStoreTest, AFileStillHeldAtTheCloseIsLeftAsItIsAndTheLossIsSaid) {
    std::optional<sky::SqliteKeyValueStore> store(std::in_place, file);
    store->setInt("NS3", 1);
    std::unique_ptr<Undo> holder = skytest::heldByAnotherProgram(file);
    store->setInt("NS3", 2);
    store->setInt("DS3", 2);
    store.reset();
    holder.reset();
    EXPECT_EQ(intInFile(file, "NS3"), 1);
    const std::string log(sky::capturedLog());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_THAT(log, HasSubstr("2 values this run changed are lost"));
}

// Two levels of folder are missing, so creating just the last one would not be enough.
TEST_F(SqliteStoreTest, MakesItsFolder) {
    const std::filesystem::path deep = folder.path() / "a" / "b" / "skylorn.db";
    sky::SqliteKeyValueStore store(deep);
    store.setInt("k", 3);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(std::filesystem::exists(deep));
}

struct Damage {
    const char* name;
    // A std::string and not a C string, because database bytes contain zeros.
    std::string bytes;
};

// googletest finds this by argument lookup and prints the name in failure messages; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreFile : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreFile, IsMovedAsideWithAMessageAndAFreshStoreStarts) {
    writeFile(GetParam().bytes);
    {
        sky::SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.persistent());
        // The 10 is the caller's default, so getting it back shows that no value was read out of
        // the damaged file.
        EXPECT_EQ(store.getInt("opSettings2", 10), 10) << "defaults";
        store.setInt("opSettings2", 4);
    }
    const std::vector<std::filesystem::path> aside = filesAside();
    // Has to stop the test on failure, because aside[0] is used next.
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    const std::string keptBytes{std::istreambuf_iterator<char>(kept), {}};
    // Compared inside EXPECT_TRUE so that a failure does not print pages of binary data.
    EXPECT_TRUE(keptBytes == GetParam().bytes) << "the old file is kept as it was";
    const std::string log(sky::capturedLog());
    EXPECT_THAT(log, HasSubstr("moved it to " + aside[0].string()));
    // Holds for DamagedFreeSpace too, where SQLite's own report runs over several lines and has to
    // be folded into one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
    sky::SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.getInt("opSettings2"), 4) << "the fresh store is the one kept";
}

// Both literals are built with an explicit length. Without it the string would stop at the first
// zero: the second literal would add one byte instead of eight.
std::string damagedDatabase() {
    // A real header followed by pages of noise: SQLite opens it and then finds the damage.
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    // Fills up to 3 * 4096 = 12288 bytes; 16 + 8 are already there, so 12264 bytes of filler
    // follow.
    bytes += std::string(4096 * 3 - bytes.size(), '\x5a');
    return bytes;
}

// A sound store whose first tree page then has its free-space count overwritten: SQLite
// opens it, and quick_check answers over several lines.
std::string damagedFreeSpace() {
    // Needs its own folder, since no fixture exists yet when the test parameters are built.
    const skytest::TempFolder scratch;
    const std::filesystem::path path = scratch.path() / "made.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The page size only takes effect if set before the first table is created. The 300 rows,
    // key000 to key299, hold 26 characters each, 7800 in all, so they cannot fit on one page of
    // 1024 bytes and the table becomes a tree of several pages.
    sqlite3_exec(db,
                 "PRAGMA page_size=1024;"
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
                 "  INSERT INTO entries SELECT printf('key%03d', i), 'twenty letters long!' FROM n",
                 nullptr, nullptr, nullptr);
    // Closed before the file is read, so that no connection is still at work on it.
    sqlite3_close(db);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // With pages of 1024 bytes the second page starts at offset 1024, so this overwrites bytes
    // 1027 to 1030. Four bytes replace four, which keeps every later page at its offset.
    bytes.replace(1024 + 3, 4, std::string("\x00\x07\x00\x01", 4));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFile,
                         ::testing::Values(Damage{"Garbage", "this is not a database at all"},
                                           Damage{"DamagedPages", damagedDatabase()},
                                           Damage{"DamagedFreeSpace", damagedFreeSpace()}),
                         [](const auto& param) { return std::string(param.param.name); });

// The second writeFile overwrites the fresh store made by the first start. Two files aside at the
// end mean that the second move took a new name and did not replace the first file.
TEST_F(SqliteStoreTest, TwoDamagedStartsKeepBothOldFiles) {
    writeFile("garbage one");
    { sky::SqliteKeyValueStore store(file); }
    writeFile("garbage two");
    { sky::SqliteKeyValueStore store(file); }
    EXPECT_EQ(filesAside().size(), 2u);
}

// locking_mode=EXCLUSIVE shuts out readers as well as writers, so a store cannot even load from
// the file. The table must already exist for the insert to work. The row is never committed: the
// Undo rolls it back and closes the connection, which it owns from here on.
std::unique_ptr<Undo> lockedByAnotherProgram(const std::filesystem::path& file) {
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    EXPECT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO entries VALUES ('held', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    return std::make_unique<Undo>([holder] {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    });
}

// Replaces write(): -1 with ENOSPC in errno is how the system reports a full disk. The signature
// has to match the real call, because SQLite calls it through a cast pointer.
ssize_t writeToFullDisk(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// The positioned form takes an extra offset, and serves for both pwrite and pwrite64.
ssize_t writeToFullDiskAt(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

// Every write of SQLite's own file layer fails as on a full disk, reads still work.
std::unique_ptr<Undo> onAFullDisk(const std::filesystem::path&) {
    // A null name asks for the default VFS. Its system calls are shared by the whole process, so
    // every connection that uses it fails to write until the Undo runs.
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::pair<const char*, sqlite3_syscall_ptr> calls[] = {
        {"write", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDisk)},
        {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDiskAt)},
        {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&writeToFullDiskAt)},
    };
    int replaced = 0;
    for (const auto& [name, call] : calls) {
        // A name this VFS does not know is refused and adds 0, so the count tells whether the
        // replacement took hold at all.
        replaced += vfs->xSetSystemCall(vfs, name, call) == SQLITE_OK;
    }
    EXPECT_GE(replaced, 2) << "the file layer writes through write and a positioned write";
    // A null name puts all the system calls back to their defaults.
    return std::make_unique<Undo>([vfs] { vfs->xSetSystemCall(vfs, nullptr, nullptr); });
}

struct Trouble {
    const char* name;
    // Sets up the trouble and returns what ends it. A null result means the trouble cannot be
    // produced here, and the test is skipped.
    std::function<std::unique_ptr<Undo>(const std::filesystem::path& file)> put;
    // Text that has to appear both in unsavedReason() and in the log.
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
    // Taken after the first store has closed, so that the score of 31 is in the main file, the
    // only one fileBytes reads.
    const std::string before = fileBytes();
    // Whoever meets the trouble could move the file aside.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    {
        // Declared before the store and so destroyed after it: the store also closes under the
        // trouble, and even then must leave the file alone.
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
        // This 5 must never reach the file; the store opened at the end expects 31.
        store.setInt("bestScore0", 5);
        EXPECT_EQ(store.getInt("bestScore0"), 5) << "the run keeps its values in memory";
    }
    const std::string log(sky::capturedLog());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "said once, on one line: " << log;
    EXPECT_THAT(log, HasSubstr(GetParam().says));
    EXPECT_TRUE(filesAside().empty()) << log;
    EXPECT_TRUE(fileBytes() == before) << "the file is as it was";
    // The trouble ended with the block above, so this opening meets an ordinary file again.
    sky::SqliteKeyValueStore again(file);
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.getInt("bestScore0"), 31) << "the good save is still there";
}

// Each trouble has to show as soon as the store opens, because the test expects persistent() to be
// false before it writes anything.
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
                                  return withMode(file, std::filesystem::perms::none);
                              },
                              "permission denied"},
                      Trouble{"DiskFull", onAFullDisk, "the disk is full"}),
    [](const auto& param) { return std::string(param.param.name); });

// A regular file stands where the parent folder should be, so creating the folder fails whatever
// the user's rights, even for root.
TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeFallsBackToMemory) {
    writeFile("a file where the folder should be");
    sky::SqliteKeyValueStore store(file / "skylorn.db");
    EXPECT_FALSE(store.persistent());
    store.setInt("k", 8);
    EXPECT_EQ(store.getInt("k"), 8) << "the run still keeps its values";
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("will not be kept"));
}

} // namespace
