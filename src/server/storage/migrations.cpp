// The schema, one migration per version. Record columns carry the record's wire
// names. Names compare byte for byte in both dialects (SQLite's BINARY collation,
// PostgreSQL's "C"), so "Anna" and "anna" are two accounts, as the game expects.

#include "server/storage/migrations.h"

namespace server::storage {
namespace {

// The leaderboard index serves both the top 100 and the tie order.
const std::vector<Migration> all = {
    Migration{
        1,
        "accounts, sessions, sign-in failures, settings, suggestions, rank tree",
        {
            R"(CREATE TABLE accounts (
                 id INTEGER PRIMARY KEY AUTOINCREMENT,
                 name TEXT NOT NULL UNIQUE,
                 country TEXT NOT NULL,
                 password_hash TEXT NOT NULL,
                 created_at INTEGER NOT NULL,
                 score INTEGER NOT NULL DEFAULT 0, distance INTEGER NOT NULL DEFAULT 0,
                 jewel INTEGER NOT NULL DEFAULT 0,
                 challenge1 INTEGER NOT NULL DEFAULT 0, challenge2 INTEGER NOT NULL DEFAULT 0,
                 challenge3 INTEGER NOT NULL DEFAULT 0, challenge4 INTEGER NOT NULL DEFAULT 0,
                 challenge5 INTEGER NOT NULL DEFAULT 0, challenge6 INTEGER NOT NULL DEFAULT 0,
                 challenge7 INTEGER NOT NULL DEFAULT 0,
                 adventure1 INTEGER NOT NULL DEFAULT 0, adventure2 INTEGER NOT NULL DEFAULT 0,
                 adventure3 INTEGER NOT NULL DEFAULT 0, adventure4 INTEGER NOT NULL DEFAULT 0,
                 character1 INTEGER NOT NULL DEFAULT 0, character2 INTEGER NOT NULL DEFAULT 0,
                 character3 INTEGER NOT NULL DEFAULT 0,
                 powerup1 INTEGER NOT NULL DEFAULT 0, powerup2 INTEGER NOT NULL DEFAULT 0,
                 "slowDownCounter" INTEGER NOT NULL DEFAULT 0, "rhinoCounter" INTEGER NOT NULL DEFAULT 0,
                 transfered INTEGER NOT NULL DEFAULT 0))",
            "CREATE INDEX accounts_leaderboard ON accounts (distance DESC, score DESC, id)",
            R"(CREATE TABLE sessions (
                 token_hash TEXT PRIMARY KEY,
                 account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
                 expires_at INTEGER NOT NULL))",
            "CREATE INDEX sessions_account ON sessions (account_id)",
            "CREATE INDEX sessions_expiry ON sessions (expires_at)",
            R"(CREATE TABLE sign_in_failures (
                 key TEXT PRIMARY KEY,
                 count INTEGER NOT NULL,
                 expires_at INTEGER NOT NULL))",
            "CREATE INDEX sign_in_failures_expiry ON sign_in_failures (expires_at)",
            "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
            R"(CREATE TABLE suggestions (
                 id INTEGER PRIMARY KEY AUTOINCREMENT,
                 name TEXT,
                 text TEXT NOT NULL,
                 created_at INTEGER NOT NULL))",
            R"(CREATE TABLE rank_counts (
                 level INTEGER NOT NULL,
                 hi INTEGER NOT NULL,
                 lo INTEGER NOT NULL,
                 n INTEGER NOT NULL,
                 PRIMARY KEY (level, hi, lo)) WITHOUT ROWID)",
        },
        {
            R"(CREATE TABLE accounts (
                 id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                 name TEXT COLLATE "C" NOT NULL UNIQUE,
                 country TEXT NOT NULL,
                 password_hash TEXT NOT NULL,
                 created_at BIGINT NOT NULL,
                 score INTEGER NOT NULL DEFAULT 0, distance INTEGER NOT NULL DEFAULT 0,
                 jewel INTEGER NOT NULL DEFAULT 0,
                 challenge1 INTEGER NOT NULL DEFAULT 0, challenge2 INTEGER NOT NULL DEFAULT 0,
                 challenge3 INTEGER NOT NULL DEFAULT 0, challenge4 INTEGER NOT NULL DEFAULT 0,
                 challenge5 INTEGER NOT NULL DEFAULT 0, challenge6 INTEGER NOT NULL DEFAULT 0,
                 challenge7 INTEGER NOT NULL DEFAULT 0,
                 adventure1 INTEGER NOT NULL DEFAULT 0, adventure2 INTEGER NOT NULL DEFAULT 0,
                 adventure3 INTEGER NOT NULL DEFAULT 0, adventure4 INTEGER NOT NULL DEFAULT 0,
                 character1 INTEGER NOT NULL DEFAULT 0, character2 INTEGER NOT NULL DEFAULT 0,
                 character3 INTEGER NOT NULL DEFAULT 0,
                 powerup1 INTEGER NOT NULL DEFAULT 0, powerup2 INTEGER NOT NULL DEFAULT 0,
                 "slowDownCounter" INTEGER NOT NULL DEFAULT 0, "rhinoCounter" INTEGER NOT NULL DEFAULT 0,
                 transfered INTEGER NOT NULL DEFAULT 0))",
            "CREATE INDEX accounts_leaderboard ON accounts (distance DESC, score DESC, id)",
            R"(CREATE TABLE sessions (
                 token_hash TEXT COLLATE "C" PRIMARY KEY,
                 account_id BIGINT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
                 expires_at BIGINT NOT NULL))",
            "CREATE INDEX sessions_account ON sessions (account_id)",
            "CREATE INDEX sessions_expiry ON sessions (expires_at)",
            R"(CREATE TABLE sign_in_failures (
                 key TEXT COLLATE "C" PRIMARY KEY,
                 count INTEGER NOT NULL,
                 expires_at BIGINT NOT NULL))",
            "CREATE INDEX sign_in_failures_expiry ON sign_in_failures (expires_at)",
            R"(CREATE TABLE settings (key TEXT COLLATE "C" PRIMARY KEY, value TEXT NOT NULL))",
            R"(CREATE TABLE suggestions (
                 id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                 name TEXT,
                 text TEXT NOT NULL,
                 created_at BIGINT NOT NULL))",
            R"(CREATE TABLE rank_counts (
                 level SMALLINT NOT NULL,
                 hi BIGINT NOT NULL,
                 lo BIGINT NOT NULL,
                 n BIGINT NOT NULL,
                 PRIMARY KEY (level, hi, lo)))",
        },
    },
};

}  // namespace

const std::vector<Migration>& migrations() {
    return all;
}

int latestSchemaVersion() {
    return all.back().version;
}

}  // namespace server::storage
