/*
 * Runs one set of expectations against a store held in memory and one kept in an SQLite file,
 * through the interface they share. A backend is a name and a factory; the fixture hands the
 * factory its own temporary folder, so each test starts on a new store, and the instantiation at
 * the end decides which backends are covered. The tests go through typed writes and reads,
 * defaults, deletion, awkward keys and batches.
 */
#include "platform/headless/memory_key_value_store.h"
#include "platform/key_value_store.h"
#include "sqlite/sqlite_key_value_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct Backend {
    const char* name;
    std::function<std::unique_ptr<sky::KeyValueStore>(const std::filesystem::path& folder)> make;
};

// gtest finds this by argument type when it shows a parameter; without it the output would be the
// object's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

// Every backend keeps the same promises; the SQLite file's own ones are tested beside it.
class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // Declared before the store because members are built in order and destroyed in reverse: the
    // folder exists when the factory gets its path, and the store is gone before the folder object
    // is.
    skytest::TempFolder folder;
    std::unique_ptr<sky::KeyValueStore> store = GetParam().make(folder.path());
};

TEST_P(KeyValueStoreTest, KeepsEachTypeUnderItsKey) {
    store->setInt("opSettings3", 7);
    store->setFloat("TiltCenterX", -0.25f);
    store->setString("dailyPlay", "2026-12-23");
    store->setString("empty", "");
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int.
    store->setInt("negative", -2147483647 - 1);
    EXPECT_EQ(store->getInt("opSettings3"), 7);
    EXPECT_FLOAT_EQ(store->getFloat("TiltCenterX"), -0.25f);
    EXPECT_EQ(store->getString("dailyPlay"), "2026-12-23");
    // A stored empty string still counts as a present key, so the default passed to the read must
    // not replace it.
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getInt("negative"), -2147483647 - 1);
    store->setInt("opSettings3", 2);
    EXPECT_EQ(store->getInt("opSettings3"), 2) << "a write replaces";
    store->setString("opSettings3", "now text");
    EXPECT_EQ(store->getString("opSettings3"), "now text") << "and may change the type";
}

TEST_P(KeyValueStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    store->setString("text", "12");
    store->setFloat("float", 1.5f);
    store->setInt("int", 4);
    EXPECT_EQ(store->getInt("absent", 15), 15);
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_FLOAT_EQ(store->getFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(store->getString("absent", "x"), "x");
    // The text "12" is not parsed as a number, and the float 1.5 is not truncated to 1: both give
    // the default.
    EXPECT_EQ(store->getInt("text", -1), -1);
    EXPECT_EQ(store->getInt("float", -1), -1);
    EXPECT_EQ(store->getString("int", "d"), "d");
    EXPECT_FLOAT_EQ(store->getFloat("text", 9.0f), 9.0f);
    EXPECT_FLOAT_EQ(store->getFloat("int"), 4.0f) << "an integer reads as a float";
    EXPECT_FALSE(store->hasKey("absent"));
}

TEST_P(KeyValueStoreTest, DeletingForgetsOneKeyOrAll) {
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->deleteKey("a");
    // Deleting a key that does not exist must pass quietly and leave "b" alone.
    store->deleteKey("never written");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", 5), 5);
    EXPECT_TRUE(store->hasKey("b"));
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
}

TEST_P(KeyValueStoreTest, KeysAreTakenLiterally) {
    // Quotes and SQL text would break a statement that had keys pasted into it, and % and _ are
    // wildcards in a LIKE pattern. The keys get the numbers 1 to 6, so two keys that were mixed up
    // show as a wrong value.
    const char* const keys[] = {"it's", "a\"b", "x'; DROP TABLE entries; --", "%", "_", "Ünïcode"};
    int value = 0;
    for (const char* key : keys) {
        store->setInt(key, ++value);
    }
    value = 0;
    for (const char* key : keys) {
        EXPECT_EQ(store->getInt(key), ++value) << key;
    }
    // A key cut short at its quote would have been stored as "it".
    EXPECT_FALSE(store->hasKey("it"));
}

TEST_P(KeyValueStoreTest, ABatchAppliesItsChangesInOrder) {
    // Written outside the batch, so that the batch's deletion has something to remove.
    store->setInt("old", 7);
    sky::KeyValueBatch batch;
    batch.setInt("new", 7);
    batch.deleteKey("old");
    batch.setFloat("tilt", 0.5f);
    batch.setString("day", "2026-11-01");
    batch.setInt("twice", 1);
    batch.setInt("twice", 2);
    batch.deleteKey("never written");
    ASSERT_TRUE(store->apply(batch));
    EXPECT_FALSE(store->hasKey("old"));
    EXPECT_EQ(store->getInt("new"), 7);
    EXPECT_FLOAT_EQ(store->getFloat("tilt"), 0.5f);
    EXPECT_EQ(store->getString("day"), "2026-11-01");
    EXPECT_EQ(store->getInt("twice"), 2) << "the later change wins";
    EXPECT_TRUE(store->apply(sky::KeyValueBatch{})) << "an empty batch is no failure";
}

INSTANTIATE_TEST_SUITE_P(
    Backends, KeyValueStoreTest,
    ::testing::Values(Backend{"Memory",
                              [](const std::filesystem::path&) {
                                  // Nothing is written to disk, so the folder goes unused.
                                  return std::make_unique<sky::MemoryKeyValueStore>();
                              }},
                      Backend{"Sqlite",
                              [](const std::filesystem::path& folder) {
                                  return std::make_unique<sky::SqliteKeyValueStore>(folder /
                                                                                    "skylorn.db");
                              }}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
