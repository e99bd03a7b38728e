#include "sqlite/sqlite_key_value_store.h"

#include "core/log.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    void TearDown() override { sky::setLogCapture(false); }

    std::vector<std::filesystem::path> filesAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("skylorn.db.broken-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    void writeFile(const std::string& bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    skytest::TempFolder folder;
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
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "skylorn.db-wal")) << "WAL journal";
    }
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
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, ABatchThatFailsHalfWayLeavesEveryKeyAsItWas) {
    sky::SqliteKeyValueStore store(file);
    store.setInt("statsCoreTotal", 40);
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

TEST_F(SqliteStoreTest, ABatchWhileAnotherProgramHoldsTheFileChangesNothing) {
    sky::SqliteKeyValueStore store(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sky::KeyValueBatch batch;
    batch.setInt("k", 1);
    EXPECT_FALSE(store.apply(batch));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store.hasKey("k"));
    EXPECT_TRUE(store.apply(batch)) << "once the file is free again";
    EXPECT_EQ(store.getInt("k"), 1);
}

TEST_F(SqliteStoreTest, MakesItsFolder) {
    const std::filesystem::path deep = folder.path() / "a" / "b" / "skylorn.db";
    sky::SqliteKeyValueStore store(deep);
    store.setInt("k", 3);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(std::filesystem::exists(deep));
}

struct Damage {
    const char* name;
    std::string bytes;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreFile : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreFile, IsMovedAsideWithAMessageAndAFreshStoreStarts) {
    writeFile(GetParam().bytes);
    {
        sky::SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("opSettings2", 10), 10) << "defaults";
        store.setInt("opSettings2", 4);
    }
    const std::vector<std::filesystem::path> aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    const std::string keptBytes{std::istreambuf_iterator<char>(kept), {}};
    EXPECT_EQ(keptBytes, GetParam().bytes) << "the old file is kept as it was";
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("moved it to " + aside[0].string()));
    sky::SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.getInt("opSettings2"), 4) << "the fresh store is the one kept";
}

std::string damagedDatabase() {
    // A real header followed by pages of noise: SQLite opens it and then finds the damage.
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    bytes += std::string(4096 * 3 - bytes.size(), '\x5a');
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFile,
                         ::testing::Values(Damage{"Garbage", "this is not a database at all"},
                                           Damage{"DamagedPages", damagedDatabase()}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, TwoDamagedStartsKeepBothOldFiles) {
    writeFile("garbage one");
    { sky::SqliteKeyValueStore store(file); }
    writeFile("garbage two");
    { sky::SqliteKeyValueStore store(file); }
    EXPECT_EQ(filesAside().size(), 2u);
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeFallsBackToMemory) {
    writeFile("a file where the folder should be");
    sky::SqliteKeyValueStore store(file / "skylorn.db");
    EXPECT_FALSE(store.persistent());
    store.setInt("k", 8);
    EXPECT_EQ(store.getInt("k"), 8) << "the run still keeps its values";
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("will not be kept"));
}

} // namespace
