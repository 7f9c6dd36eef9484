#pragma once
// The rank tree of PostgreSQL, folded in batches.
//
// A write-back that moved its account used to change the tree's counts in its
// own transaction and hold the row locks of the upper nodes, which many accounts
// share, until its commit: 64 writers queued on a few rows and the write-back's
// p99 was 66-107 ms at a million accounts. Now a write that moves an account
// (a write-back, a creation, a deletion) only adds the account's id to
// rank_pending, in the same statement as the record, and is acknowledged at its
// commit as before: the record is durable then, the tree's change is owed. A
// folder in every server process takes the pending rows every
// pgRankFoldInterval and folds them into the tree in one transaction. One
// process folds at a time (an advisory lock; the others skip the round), so the
// tree has one writer and needs no stripes, and the deltas of many writes to the
// same upper nodes are added once.
//
// The table `ranked` holds each account's place as the tree counts it. A fold
// moves each pending account from its place in `ranked` to its place in
// `accounts` as the fold reads it (gone when deleted), updates `ranked` and the
// tree alike, and deletes the pending rows it read. A write that commits during
// the fold leaves its own pending row for the next fold, so a fold that read
// the newer place already moves it there and the next finds nothing to do.
//
// The rank statement stays exact at every moment (rank_sql.h): the tree's
// count is corrected by the pending accounts, each taken out at its place in
// `ranked` and put back at its place in `accounts`, all in the rank's one
// snapshot. What the lag costs is that correction: a rank reads the pending
// rows, at most a fold interval's worth of writes (under a hundred at full
// load). Every 100 ms, the correction's reads took half the mixed load's
// throughput. The processes that answer ranks from memory follow the folds
// through their log (logRankFold, pg_rank_mirror.h).

#include <chrono>
#include <cstddef>
#include <span>
#include <string>

#include "server/storage/pg_connection.h"
#include "server/storage/rank_order.h"

namespace server::storage {

inline constexpr auto pgRankFoldInterval = std::chrono::milliseconds(20);
// The statement that takes the advisory lock of the one folding process (also
// held by imports, which write the tree directly), for the transaction: it waits
// for the lock and returns 1, or (`wait` false) returns 1 when it has it and 0
// when another process holds it. The lock is the schema's own, so two games' schemas in one
// database fold side by side.
std::string pgRankFoldLock(bool wait);

// Writes the moves that a fold (or an import) made to the tree to rank_folds,
// as the next fold's row, for the processes that keep the order in memory
// (pg_rank_mirror.h). Inside the transaction that holds the fold lock, so the
// folds are numbered in the order they commit. Now and then it also drops the
// rows older than 30 s (the latest always stays, to number the next).
void logRankFold(PgConnection& connection, std::span<const RankMove> moves);

// Folds up to `limit` pending rows in one transaction; returns how many it took.
// With `wait` false it returns 0 at once when another process is folding.
std::size_t foldPendingRanks(PgConnection& connection, bool wait, std::size_t limit = 20000);

}  // namespace server::storage
