#pragma once
// The rank query: one statement that sums the elder siblings of an account's
// key on all twelve levels of the rank tree (see rank_tree.h).
//
// Each level is its own index range scan on rank_nodes' key (block, level,
// prefix): block and level are equalities and only the prefix is a range, so the
// scan reads the elder siblings and nothing else (a range on an earlier key
// column would make it walk, say, every account of a tie).

#include <cstdint>
#include <string>
#include <vector>

#include "server/storage/migrations.h"
#include "server/storage/rank_tree.h"

namespace server::storage {

// The statement; it takes rankBelowParameterCount parameters and returns one
// integer, the number of accounts ahead of the key.
std::string rankBelowSql(Dialect dialect);
inline constexpr int rankBelowParameterCount = 3 * rankLevels;
// The parameters for `key`, in order. A level without elder siblings gets an
// empty range.
std::vector<std::int64_t> rankBelowParameters(const RankKey& key);

}  // namespace server::storage
