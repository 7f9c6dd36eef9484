#pragma once
// The rank query: one statement that finds the account by name and sums the
// elder siblings of its key on all twelve levels of the rank tree (see
// rank_tree.h). One statement is one snapshot and, for PostgreSQL, one round trip.
//
// The key's digits are computed in SQL with the shifts of rank_tree.cpp (and of
// migration 2); the storage tests compare every rank with a brute-force sort.
// Each level is its own index range scan on rank_nodes' key (block, level,
// prefix): block and level are equalities and only the prefix is a range, so the
// scan reads the elder siblings and nothing else. A lone account's tie block has
// no rows, and its id levels add nothing, as they should.

#include <string>

#include "server/storage/migrations.h"

namespace server::storage {

// Takes the name as its only parameter; returns one row with the rank, or no
// row when no account has the name.
//
// With `withPending` the tree lags the accounts (PostgreSQL folds it in batches,
// pg_rank_folder.h): it counts every account at its place in `ranked`, and the
// few accounts of rank_pending may since have moved. The statement then takes
// each of those out at its counted place and puts it back at its place in
// `accounts`, so the rank is exact as of the statement's snapshot all the same.
std::string rankByNameSql(Dialect dialect, bool withPending = false);

}  // namespace server::storage
