#pragma once
// The rank tree: how rank() stays fast with a million accounts.
//
// A rank is 1 + the accounts ahead in leaderboard order (best distance
// descending, points descending, earlier account first). Counting the rows ahead
// through an index costs time in proportion to the rank, and new accounts all
// tie at 0 m and 0 points, so even "count the earlier accounts of my tie" walks
// most of the table. Neither SQLite nor PostgreSQL keeps counts in its indexes.
//
// So the storage keeps the counts itself. Every account has a 96-bit sort key
// whose ascending order is the leaderboard order:
//
//     hi (64 bits) = (INT32_MAX - distance) << 32 | (INT32_MAX - score)
//     lo (32 bits) = account id
//
// Read as twelve 8-bit digits (eight of hi, four of lo), the keys form a radix
// tree of fan-out 256. The table rank_counts holds one row per tree node that
// some key passes through: (level 1..12, the node's prefix, n = keys below it).
// The number of keys smaller than K is the sum, over the twelve levels, of the
// counts of K's elder siblings (same parent, smaller digit): twelve index range
// scans of at most 255 rows each, whatever the number of accounts or ties.
//
// Keeping it current: creating an account adds 1 along its key's path, deleting
// subtracts 1, and a write-back that changes distance or points subtracts along
// the old path and adds along the new. Deltas are gathered per node first, so the
// shared upper part of the two paths cancels and is not written at all (a better
// score within the same distance touches only the lower levels). Nodes are always
// written in ascending order, so concurrent writers of PostgreSQL cannot deadlock
// on them. Rows that fall to 0 are deleted.
//
// Column encoding: hi holds the node's prefix of the 64-bit half with its top bit
// flipped, so that the signed 64-bit column orders like the unsigned prefix; lo is
// 0 for levels 1 to 8 and the prefix of the id for levels 9 to 12.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace server::storage {

inline constexpr int rankLevels = 12;
// Ids beyond 32 bits do not fit the tree's key (4 billion accounts).
inline constexpr std::int64_t rankMaxId = 0xFFFFFFFFLL;

struct RankKey {
    std::uint64_t hi = 0;
    std::uint32_t lo = 0;
    auto operator<=>(const RankKey&) const = default;
};

// Throws Error for an id outside 1..rankMaxId.
RankKey rankKey(std::int32_t distance, std::int32_t score, std::int64_t id);

// A row of rank_counts, as stored.
struct RankNode {
    int level = 0;
    std::int64_t hi = 0;
    std::int64_t lo = 0;
    auto operator<=>(const RankNode&) const = default;
};

// The twelve nodes on a key's path, top level first.
std::array<RankNode, rankLevels> rankPath(const RankKey& key);

// A range of sibling rows whose counts are all below the key.
struct RankRange {
    int level = 0;
    std::int64_t hiFirst = 0;
    std::int64_t hiLast = 0;
    std::int64_t loFirst = 0;
    std::int64_t loLast = 0;
};

// The ranges whose counts sum to the number of keys smaller than `key`. Levels
// where the key's digit is 0 have no elder siblings and give no range.
std::vector<RankRange> rankRangesBelow(const RankKey& key);

// Per-node changes of a batch of writes, in ascending node order, zeros dropped.
class RankDeltas {
public:
    void add(const RankKey& key, std::int64_t delta);
    void move(const RankKey& from, const RankKey& to);
    // Every node whose count changes, ascending.
    std::vector<std::pair<RankNode, std::int64_t>> changes() const;
    bool empty() const { return changes().empty(); }

private:
    std::map<RankNode, std::int64_t> deltas_;
};

}  // namespace server::storage
