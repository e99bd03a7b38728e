/*
 * Lists the steps that build the database schema, each written for SQLite and for PostgreSQL, and
 * hands them out as one read-only view. PostgresStore compares each version with the highest one
 * it has recorded and runs those above it in array order. Versions must therefore rise along the
 * array, and a table must come before the steps that refer to it.
 */
#include "migrations.h"

#include <array>

namespace skylorn::services {

namespace {

// The two texts differ only in step 6, where the saved data is BLOB in one and BYTEA in the other.
// The key of scores admits one row per account and round, so a round cannot be counted twice. The
// key of bests admits one row per account on each board and day. The columns of bests_by_rank
// follow the order in which the store ranks rows: higher score, then earlier time, then account
// id, so a page of a board can be read from the index without a sort.
constexpr std::array kMigrations{
    Migration{1,
              "CREATE TABLE accounts (id TEXT PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, "
              "display_name TEXT NOT NULL, created_ms BIGINT NOT NULL)",
              "CREATE TABLE accounts (id TEXT PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, "
              "display_name TEXT NOT NULL, created_ms BIGINT NOT NULL)"},
    Migration{2,
              "CREATE TABLE scores (account_id TEXT NOT NULL REFERENCES accounts (id), "
              "round_id TEXT NOT NULL, board TEXT NOT NULL, day TEXT NOT NULL, "
              "score BIGINT NOT NULL, posted_ms BIGINT NOT NULL, "
              "PRIMARY KEY (account_id, round_id))",
              "CREATE TABLE scores (account_id TEXT NOT NULL REFERENCES accounts (id), "
              "round_id TEXT NOT NULL, board TEXT NOT NULL, day TEXT NOT NULL, "
              "score BIGINT NOT NULL, posted_ms BIGINT NOT NULL, "
              "PRIMARY KEY (account_id, round_id))"},
    Migration{3,
              "CREATE TABLE bests (board TEXT NOT NULL, day TEXT NOT NULL, "
              "account_id TEXT NOT NULL REFERENCES accounts (id), score BIGINT NOT NULL, "
              "posted_ms BIGINT NOT NULL, PRIMARY KEY (board, day, account_id))",
              "CREATE TABLE bests (board TEXT NOT NULL, day TEXT NOT NULL, "
              "account_id TEXT NOT NULL REFERENCES accounts (id), score BIGINT NOT NULL, "
              "posted_ms BIGINT NOT NULL, PRIMARY KEY (board, day, account_id))"},
    Migration{
        4, "CREATE INDEX bests_by_rank ON bests (board, day, score DESC, posted_ms, account_id)",
        "CREATE INDEX bests_by_rank ON bests (board, day, score DESC, posted_ms, account_id)"},
    Migration{5,
              "CREATE TABLE achievements (account_id TEXT NOT NULL REFERENCES accounts (id), "
              "id TEXT NOT NULL, progress DOUBLE PRECISION NOT NULL, unlocked_ms BIGINT, "
              "PRIMARY KEY (account_id, id))",
              "CREATE TABLE achievements (account_id TEXT NOT NULL REFERENCES accounts (id), "
              "id TEXT NOT NULL, progress DOUBLE PRECISION NOT NULL, unlocked_ms BIGINT, "
              "PRIMARY KEY (account_id, id))"},
    Migration{
        6,
        "CREATE TABLE saved_games (account_id TEXT NOT NULL REFERENCES accounts (id), "
        "name TEXT NOT NULL, data BLOB NOT NULL, description TEXT NOT NULL, "
        "played_ms BIGINT NOT NULL, version BIGINT NOT NULL, PRIMARY KEY (account_id, name))",
        "CREATE TABLE saved_games (account_id TEXT NOT NULL REFERENCES accounts (id), "
        "name TEXT NOT NULL, data BYTEA NOT NULL, description TEXT NOT NULL, "
        "played_ms BIGINT NOT NULL, version BIGINT NOT NULL, PRIMARY KEY (account_id, name))"},
};

} // namespace

// The array has static storage, so the view stays valid for the whole run.
std::span<const Migration> Migrations() {
    return kMigrations;
}

} // namespace skylorn::services
