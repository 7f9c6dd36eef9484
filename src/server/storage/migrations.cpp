// The schema, one migration per version. Record columns carry the record's wire
// names. Names compare byte for byte in both dialects (SQLite's BINARY collation,
// PostgreSQL's "C"), so "Anna" and "anna" are two accounts, as the game expects.

#include "server/storage/migrations.h"

namespace server::storage {
namespace {

// The leaderboard index serves both the top 100 and the tie order. Migration 2
// rebuilds the rank tree from the accounts in SQL: the shifts there are those of
// rank_tree.cpp (levels 1-4 from the distance, 5-8 from the points, 9-12 from the
// id, each in its block), and the id levels only for ties (rank_updates.h).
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
    Migration{
        2,
        "rank tree rows grouped by the part of the key they count (rank_nodes)",
        {
            R"(CREATE TABLE rank_nodes (
                 block INTEGER NOT NULL,
                 level INTEGER NOT NULL,
                 prefix INTEGER NOT NULL,
                 n INTEGER NOT NULL,
                 PRIMARY KEY (block, level, prefix)) WITHOUT ROWID)",
            R"(WITH ties AS (SELECT distance, score FROM accounts GROUP BY distance, score HAVING COUNT(*) > 1)
               INSERT INTO rank_nodes (block, level, prefix, n)
               SELECT block, level, prefix, COUNT(*) FROM (
                   SELECT 0 AS block, 1 AS level, (2147483647 - distance) >> 24 AS prefix FROM accounts
                   UNION ALL SELECT 0, 2, (2147483647 - distance) >> 16 FROM accounts
                   UNION ALL SELECT 0, 3, (2147483647 - distance) >> 8 FROM accounts
                   UNION ALL SELECT 0, 4, (2147483647 - distance) >> 0 FROM accounts
                   UNION ALL SELECT (2147483647 - distance), 5, (2147483647 - score) >> 24 FROM accounts
                   UNION ALL SELECT (2147483647 - distance), 6, (2147483647 - score) >> 16 FROM accounts
                   UNION ALL SELECT (2147483647 - distance), 7, (2147483647 - score) >> 8 FROM accounts
                   UNION ALL SELECT (2147483647 - distance), 8, (2147483647 - score) >> 0 FROM accounts
                   UNION ALL SELECT (((2147483647 - distance) - 2147483648) * 4294967296 + (2147483647 - score)), 9, id >> 24 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647 - distance) - 2147483648) * 4294967296 + (2147483647 - score)), 10, id >> 16 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647 - distance) - 2147483648) * 4294967296 + (2147483647 - score)), 11, id >> 8 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647 - distance) - 2147483648) * 4294967296 + (2147483647 - score)), 12, id >> 0 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)) AS nodes
               GROUP BY block, level, prefix)",
            "DROP TABLE rank_counts",
        },
        {
            R"(CREATE TABLE rank_nodes (
                 block BIGINT NOT NULL,
                 level SMALLINT NOT NULL,
                 prefix BIGINT NOT NULL,
                 n BIGINT NOT NULL,
                 PRIMARY KEY (block, level, prefix)))",
            R"(WITH ties AS (SELECT distance, score FROM accounts GROUP BY distance, score HAVING COUNT(*) > 1)
               INSERT INTO rank_nodes (block, level, prefix, n)
               SELECT block, level, prefix, COUNT(*) FROM (
                   SELECT 0 AS block, 1 AS level, (2147483647::bigint - distance) >> 24 AS prefix FROM accounts
                   UNION ALL SELECT 0, 2, (2147483647::bigint - distance) >> 16 FROM accounts
                   UNION ALL SELECT 0, 3, (2147483647::bigint - distance) >> 8 FROM accounts
                   UNION ALL SELECT 0, 4, (2147483647::bigint - distance) >> 0 FROM accounts
                   UNION ALL SELECT (2147483647::bigint - distance), 5, (2147483647::bigint - score) >> 24 FROM accounts
                   UNION ALL SELECT (2147483647::bigint - distance), 6, (2147483647::bigint - score) >> 16 FROM accounts
                   UNION ALL SELECT (2147483647::bigint - distance), 7, (2147483647::bigint - score) >> 8 FROM accounts
                   UNION ALL SELECT (2147483647::bigint - distance), 8, (2147483647::bigint - score) >> 0 FROM accounts
                   UNION ALL SELECT (((2147483647::bigint - distance) - 2147483648) * 4294967296 + (2147483647::bigint - score)), 9, id >> 24 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647::bigint - distance) - 2147483648) * 4294967296 + (2147483647::bigint - score)), 10, id >> 16 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647::bigint - distance) - 2147483648) * 4294967296 + (2147483647::bigint - score)), 11, id >> 8 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)
                   UNION ALL SELECT (((2147483647::bigint - distance) - 2147483648) * 4294967296 + (2147483647::bigint - score)), 12, id >> 0 FROM accounts WHERE (distance, score) IN (SELECT * FROM ties)) AS nodes
               GROUP BY block, level, prefix)",
            "DROP TABLE rank_counts",
        },
    },
    Migration{
        3,
        "rank tree counts read from the index alone (PostgreSQL)",
        {},
        {
            // The rank's range scans then read n from the index pages without a
            // visit to the table per row. The table is vacuumed more often than the
            // default, since only vacuumed pages can be read from the index alone.
            "ALTER TABLE rank_nodes DROP CONSTRAINT rank_nodes_pkey",
            "ALTER TABLE rank_nodes ADD PRIMARY KEY (block, level, prefix) INCLUDE (n)",
            "ALTER TABLE rank_nodes SET (autovacuum_vacuum_scale_factor = 0.01, "
            "autovacuum_vacuum_insert_scale_factor = 0.01, autovacuum_analyze_scale_factor = 0.02)",
        },
    },
    Migration{
        4,
        "rank tree counts split over stripes (PostgreSQL)",
        {},
        {
            // A node's count is the sum of its stripes' rows (pg_rank_writer.h): a
            // write-back adds to one stripe, so writers of one upper node do not
            // queue on one row lock. The rank's range scans sum them as they are.
            "ALTER TABLE rank_nodes ADD COLUMN stripe SMALLINT NOT NULL DEFAULT 0",
            "ALTER TABLE rank_nodes DROP CONSTRAINT rank_nodes_pkey",
            "ALTER TABLE rank_nodes ADD PRIMARY KEY (block, level, prefix, stripe) INCLUDE (n)",
        },
    },
    Migration{
        5,
        "rank tree folded in batches from pending changes, stripes merged (PostgreSQL)",
        {},
        {
            // The place of every account as the tree counts it (pg_rank_folder.h).
            R"(CREATE TABLE ranked (
                 account_id BIGINT PRIMARY KEY,
                 distance INTEGER NOT NULL,
                 score INTEGER NOT NULL))",
            "INSERT INTO ranked (account_id, distance, score) SELECT id, distance, score FROM accounts",
            "CREATE INDEX ranked_group ON ranked (distance, score)",
            // The accounts whose place changed since the tree last counted them.
            // Rows come and go all the time: the folder vacuums the table after
            // its folds, autovacuum too after a few thousand, so that the rank's
            // look at them stays short.
            R"(CREATE TABLE rank_pending (
                 seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                 account_id BIGINT NOT NULL))",
            "ALTER TABLE rank_pending SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000, "
            "autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 2000)",
            // One writer folds the tree now, so a node needs one row again: the
            // stripes are summed into a table of one row per node, which takes
            // the old one's place (far quicker than merging the rows in place).
            R"(CREATE TABLE rank_nodes_merged AS
               SELECT block, level, prefix, SUM(n)::bigint AS n FROM rank_nodes
               GROUP BY block, level, prefix HAVING SUM(n) <> 0)",
            "DROP TABLE rank_nodes",
            "ALTER TABLE rank_nodes_merged RENAME TO rank_nodes",
            "ALTER TABLE rank_nodes ALTER COLUMN n SET NOT NULL",
            "ALTER TABLE rank_nodes ADD PRIMARY KEY (block, level, prefix) INCLUDE (n)",
            "ALTER TABLE rank_nodes SET (autovacuum_vacuum_scale_factor = 0.01, "
            "autovacuum_vacuum_insert_scale_factor = 0.01, autovacuum_analyze_scale_factor = 0.02)",
        },
    },
    Migration{
        6,
        "the rank tree's folds logged for the orders kept in memory (PostgreSQL)",
        {},
        {
            // One row per fold that moved accounts, numbered in commit order, with
            // each account's id, name (NULL once gone), place before (NULL when
            // new) and place after (NULL once gone): pg_rank_mirror.h. Rows older
            // than 30 s are dropped by the folds.
            R"(CREATE TABLE rank_folds (
                 fold BIGINT PRIMARY KEY,
                 made_at TIMESTAMPTZ NOT NULL DEFAULT now(),
                 ids BIGINT[] NOT NULL,
                 names TEXT[] NOT NULL,
                 counted_distances INTEGER[] NOT NULL,
                 counted_scores INTEGER[] NOT NULL,
                 distances INTEGER[] NOT NULL,
                 scores INTEGER[] NOT NULL))",
            "ALTER TABLE rank_folds SET (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 500)",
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
