// Both stores keep the same things the same way: the SQLite file always, and the PostgreSQL
// database that tests/server/postgres_store_test.sh makes when SKYLORN_TEST_POSTGRES names it.
#include "migrations.h"
#include "postgres_store.h"
#include "sqlite_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace skylorn::services;

// One kind of store to run the tests with. The name chooses the set-up and ends the names of the
// tests; `open` must find earlier data when it is called again with the same folder, as the
// reopening test does.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Store>(const std::filesystem::path& folder)> open;
};

// A variable that is set but empty counts as not set, so callers need only test for null.
const char* PostgresConnection() {
    const char* connection = std::getenv("SKYLORN_TEST_POSTGRES");
    return connection && *connection ? connection : nullptr;
}

// Each case starts from a database without a schema, as a new deployment does.
void EmptyDatabase(const char* connection) {
    PGconn* db = PQconnectdb(connection);
    ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
    // This drops everything in the public schema of the database named, so the variable must name
    // one kept for tests. The raised message level keeps the notices of the cascade out of the
    // output.
    PGresult* result = PQexec(db, "SET client_min_messages = warning; "
                                  "DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(db);
    PQclear(result);
    PQfinish(db);
}

// Runs each test once for each kind of store, starting from an empty one that holds the two
// accounts alice and bob.
class StoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // The skip leaves SetUp() at once, so the store is never opened with a null connection,
        // and the test's body is not run.
        if (std::string(GetParam().name) == "postgres" && !PostgresConnection()) {
            GTEST_SKIP() << "SKYLORN_TEST_POSTGRES is not set (postgres_store_test.sh sets it)";
        }
        if (PostgresConnection() && std::string(GetParam().name) == "postgres") {
            EmptyDatabase(PostgresConnection());
        }
        // Opening puts the schema in place, so it comes after the emptying and before the first
        // account.
        m_store = GetParam().open(m_folder.path());
        m_alice = account("alice");
        m_bob = account("bob");
    }

    // Key hash and id are made from the name, so a test can write "hash-alice" or "id-alice"
    // without looking them up.
    std::string account(const std::string& who) {
        bool created = false;
        return m_store->findOrCreateAccount("hash-" + who, "id-" + who, who, 1, created).id;
    }

    skytest::TempFolder m_folder;
    std::unique_ptr<Store> m_store;
    std::string m_alice;
    std::string m_bob;
};

TEST_P(StoreTest, AnAccountIsFoundByItsKeyHashAndMadeOnce) {
    // Set to true so that the check below shows that the store has written to it.
    bool created = true;
    // The key hash decides: the other id offered here is dropped and the first one comes back.
    const Account again = m_store->findOrCreateAccount("hash-alice", "id-other", "x", 2, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.id, "id-alice");
    EXPECT_EQ(m_store->accountByKey("hash-bob")->id, "id-bob");
    EXPECT_FALSE(m_store->accountByKey("hash-nobody"));
}

TEST_P(StoreTest, NamesThatLookLikeSqlAreKeptAsText) {
    // The store does not apply the rules for display names; it has to keep whatever text it gets.
    // The last of these holds a backslash and the letters after it, not a zero byte.
    const std::string names[] = {"x'); DROP TABLE accounts; --", "'' OR 1=1", "\\x00; --"};
    for (const std::string& name : names) {
        m_store->setDisplayName(m_alice, name);
        EXPECT_EQ(m_store->accountByKey("hash-alice")->displayName, name);
    }
    EXPECT_TRUE(m_store->accountByKey("hash-bob")) << "the accounts are all still there";
    bool created = false;
    const std::string key = "a' OR '1'='1";
    EXPECT_EQ(m_store->findOrCreateAccount(key, "id-sql", "n", 3, created).id, "id-sql");
    EXPECT_TRUE(created);
    // This is the key just stored without its first letter. Pasted into a query as it stands, it
    // would close the quotes and match every row; as plain text it matches none.
    EXPECT_FALSE(m_store->accountByKey("' OR '1'='1"));
}

TEST_P(StoreTest, ARoundIsStoredOnceAndBoardsRankEachAccountsBest) {
    const std::string board = "skylorn.board.normal.1";
    EXPECT_TRUE(m_store->addScore(m_alice, {"r1", board, "", 10}, 100));
    // A round id counts once for an account: the 99 is dropped whole and the 10 stays. Further
    // down bob stores an "r1" of his own, which is another round.
    EXPECT_FALSE(m_store->addScore(m_alice, {"r1", board, "", 99}, 101)) << "the same round";
    EXPECT_EQ(m_store->storedScore(m_alice, "r1")->score, 10);
    EXPECT_TRUE(m_store->addScore(m_alice, {"r2", board, "", 5}, 102)) << "a lower score";
    EXPECT_TRUE(m_store->addScore(m_bob, {"r1", board, "", 10}, 103)) << "a tie, later";
    EXPECT_TRUE(m_store->addScore(m_bob, {"r3", "skylorn.board.daily.1", "2027-01-03", 50}, 104));

    // Alice has 10 and 5 and bob has 10, yet each gets one row, for the best score. The tie goes
    // to the score stored first, alice's at 100 before bob's at 103.
    const std::vector<BoardRow> rows = m_store->rows(board, "", 1, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].accountId, m_alice);
    EXPECT_EQ(rows[0].score, 10);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].accountId, m_bob);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(m_store->rank(board, "", m_bob), 2);
    // An account without a score on just that board and day has no rank. An empty day stands for a
    // board that is not split by days.
    EXPECT_FALSE(m_store->rank(board, "2027-01-03", m_bob));
    EXPECT_EQ(m_store->rank("skylorn.board.daily.1", "2027-01-03", m_bob), 1);
    EXPECT_TRUE(m_store->rows("skylorn.board.daily.1", "2027-01-04", 1, 10).empty());

    EXPECT_TRUE(m_store->addScore(m_bob, {"r4", board, "", 11}, 105));
    EXPECT_EQ(m_store->rank(board, "", m_bob), 1);
    // Starting at rank 2 leaves out bob, who now leads with 11. The rank in a row is the place on
    // the whole board, not in the part asked for.
    const std::vector<BoardRow> second = m_store->rows(board, "", 2, 5);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].rank, 2);
    EXPECT_EQ(second[0].accountId, m_alice);
}

TEST_P(StoreTest, AchievementProgressNeverGoesBackAndUnlocksOnce) {
    const std::string id = "skylorn.achievement.x";
    EXPECT_EQ(m_store->raiseAchievement(m_alice, id, 40.0, 1).progress, 40.0);
    EXPECT_EQ(m_store->raiseAchievement(m_alice, id, 20.0, 2).progress, 40.0);
    const AchievementEntry unlocked = m_store->raiseAchievement(m_alice, id, 100.0, 3);
    // The time is that of the call that reached 100; reaching it again at 4 does not move it.
    EXPECT_EQ(unlocked.unlockedAtMs, 3);
    EXPECT_EQ(m_store->raiseAchievement(m_alice, id, 100.0, 4).unlockedAtMs, 3);
    const std::vector<AchievementEntry> list = m_store->achievements(m_alice);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].progress, 100.0);
    EXPECT_TRUE(m_store->achievements(m_bob).empty());
}

TEST_P(StoreTest, SavedGameConflictsGoToTheLongerPlayTime) {
    // The version given here is 0, and the store counts its own, from 1. The data holds a zero
    // byte with another after it, so a store that kept it as zero-ended text would lose the end.
    const SavedGame first{{1, 2, 0, 255}, "first", 1000, 0};
    SavedGameCommit commit = m_store->commitSavedGame(m_alice, "save", first, 0);
    EXPECT_FALSE(commit.conflict);
    EXPECT_EQ(commit.winner.version, 1);
    EXPECT_EQ(m_store->savedGame(m_alice, "save")->data, first.data);

    // Two devices opened version 1; the second commit is the conflict.
    commit = m_store->commitSavedGame(m_alice, "save", {{3}, "a", 2000, 0}, 1);
    EXPECT_FALSE(commit.conflict);
    EXPECT_EQ(commit.winner.version, 2);
    // Made on version 1 while 2 is stored, with 1500 ms against 2000: it loses, and "a" stays.
    commit = m_store->commitSavedGame(m_alice, "save", {{4}, "shorter", 1500, 0}, 1);
    EXPECT_TRUE(commit.conflict);
    EXPECT_FALSE(commit.committedWon);
    EXPECT_EQ(commit.winner.description, "a");
    commit = m_store->commitSavedGame(m_alice, "save", {{5}, "tie", 2000, 0}, 1);
    EXPECT_TRUE(commit.conflict);
    EXPECT_TRUE(commit.committedWon) << "on a tie the newer commit wins, as in the game";
    // 3 and not 4: the commit that lost took no version number.
    EXPECT_EQ(commit.winner.version, 3);
    const std::optional<SavedGame> stored = m_store->savedGame(m_alice, "save");
    EXPECT_EQ(stored->description, "tie");
    EXPECT_EQ(stored->data, std::vector<std::uint8_t>{5});
    EXPECT_FALSE(m_store->savedGame(m_bob, "save"));
}

TEST_P(StoreTest, OpeningAgainKeepsEverythingAndAppliesNoStepTwice) {
    m_store->addScore(m_alice, {"r1", "skylorn.board.normal.2", "", 7}, 1);
    // The first store is closed before the second opens. SetUp() is not run again in between, so
    // the database is not emptied and the second one meets a schema already in place.
    m_store.reset();
    m_store = GetParam().open(m_folder.path());
    EXPECT_EQ(m_store->storedScore(m_alice, "r1")->score, 7);
}

INSTANTIATE_TEST_SUITE_P(
    BothStores, StoreTest,
    testing::Values(StoreKind{"sqlite",
                              [](const std::filesystem::path& folder) {
                                  return std::make_unique<SqliteStore>(folder / "services.db");
                              }},
                    StoreKind{"postgres",
                              [](const std::filesystem::path& folder) -> std::unique_ptr<Store> {
                                  (void)folder;
                                  // The variable is read when a test opens the store, not when the
                                  // tests are listed, so the suite can be built up without a
                                  // database.
                                  return std::make_unique<PostgresStore>(PostgresConnection());
                              }}),
    [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

TEST(SqliteStoreFile, HoldsEveryStepOfTheSchemaOnce) {
    skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "services.db";
    // Each of these is a temporary that opens the file, brings the schema up to date and closes at
    // the end of its line. The second must find nothing left to apply.
    SqliteStore{file};
    SqliteStore{file};
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), max(version) FROM schema_version", -1,
                                 &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // The table has one row for each step applied: a step entered twice would make the count
    // larger than the list of migrations, and the highest version must be that of its last entry.
    EXPECT_EQ(sqlite3_column_int(count, 0), int(Migrations().size()));
    EXPECT_EQ(sqlite3_column_int(count, 1), Migrations().back().version);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

} // namespace
