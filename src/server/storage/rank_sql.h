#pragma once
// The rank query: one statement that sums the elder siblings of an account's
// key on all twelve levels of the rank tree (see rank_tree.h).
//
// Each level is its own index range scan on rank_counts' key (level, hi, lo):
// levels 1 to 8 scan a range of hi (lo is 0 there); levels 9 to 12 fix hi and
// scan a range of lo. Keeping hi an equality on the lower levels matters: a range
// on hi there would make the index stop at hi and walk every account of a tie.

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
