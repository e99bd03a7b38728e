/*
 * Kills a process that is writing to the key-value store, 25 times on the same file, and checks
 * after each kill what is left. The child writes numbered batches and sends each number through a
 * pipe once apply() has reported it done. The parent kills it after a random delay, reads the
 * numbers, has SQLite check the file and then compares the stored batch with the last number it
 * was told.
 */
#include "sqlite/sqlite_key_value_store.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes pairs of equal values, one batch each, and tells the parent each one that apply()
// reported done, until it is killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int acknowledged) {
    // Opened in the child, after the fork, because an SQLite connection must not be carried across
    // one.
    sky::SqliteKeyValueStore store(file);
    // Goes on from the number already stored, so n keeps growing over all the kills.
    for (int n = store.getInt("first") + 1;; ++n) {
        sky::KeyValueBatch batch;
        batch.setInt("first", n);
        // The length follows from n, from 0 to 96 characters: batch 100 stores 3. A value left
        // from another batch would nearly always give itself away.
        batch.setString("between", std::string(std::size_t(n % 97), 'x'));
        batch.setInt("second", n);
        // The number is sent only after apply() returns true, so the parent never hears of a batch
        // that is not yet done.
        if (store.apply(batch) && ::write(acknowledged, &n, sizeof n) != sizeof n) {
            ::_exit(1);
        }
    }
}

std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Finalizing a null statement does nothing, and the handle needs closing even after a
        // failed open, so both calls suit every path.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(SqliteStoreCrash, AKillAtAnyMomentKeepsTheFileWholeAndEveryBatchItAcknowledged) {
    skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "skylorn.db";
    // The fixed seed repeats the same delays from run to run, though where in a write the kill
    // lands still varies.
    std::mt19937 random(12345);
    int lastAcknowledged = 0;
    for (int kill = 0; kill < 25; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeUntilKilled(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(2000, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that left through _exit was not killed by a signal, and the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        int n = 0;
        // The child is dead and the parent has closed its own writing end, so read() returns 0
        // once the pipe is drained. If a round sends no number, the one from earlier rounds still
        // counts.
        while (::read(pipeEnds[0], &n, sizeof n) == sizeof n) {
            lastAcknowledged = n;
        }
        ::close(pipeEnds[0]);

        ASSERT_EQ(integrity(file), "ok") << "after kill " << kill;
        const sky::SqliteKeyValueStore store(file);
        const int first = store.getInt("first");
        EXPECT_EQ(store.getInt("second"), first) << "a batch is all there or not at all";
        EXPECT_EQ(store.getString("between").size(), std::size_t(first % 97));
        // More than the last number is fine: the kill can fall between apply() and the write to
        // the pipe.
        EXPECT_GE(first, lastAcknowledged) << "a batch reported done survives the kill";
    }
    // Without a single acknowledged batch the comparisons above would pass without testing
    // anything.
    EXPECT_GT(lastAcknowledged, 0);
}

} // namespace
