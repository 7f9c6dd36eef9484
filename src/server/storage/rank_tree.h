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
//     d = INT32_MAX - distance, s = INT32_MAX - points   (32 bits each)
//     key = d (32 bits) | s (32 bits) | account id (32 bits)
//
// Read as twelve 8-bit digits, the keys form a radix tree of fan-out 256. The
// table rank_nodes holds one row per tree node that some key passes through,
// with n = the keys below it. The number of keys smaller than K is the sum, over
// the twelve levels, of the counts of K's elder siblings (same parent, smaller
// digit): twelve index range scans of at most 255 rows each, whatever the number
// of accounts or the size of a tie.
//
// Rows are keyed (block, level, prefix), where the block groups the nodes of one
// part of the key: levels 1-4 (the distance digits) are block 0, levels 5-8 (the
// points digits) are in the block of their distance, levels 9-12 (the id digits)
// in the block of their distance and points. So siblings are always neighbours in
// the table (one range scan), and the nodes one write-back changes sit together
// in a few pages instead of one page per level: a moved account rewrites about
// six pages, not twenty-four.
//
// Keeping it current (rank_updates.h): creating an account adds 1 along its key's
// path, deleting subtracts 1, and a write-back that changes distance or points
// subtracts along the old path and adds along the new. Deltas are gathered per
// node first, so the shared upper part of the two paths cancels and is not written
// at all. Nodes are always written in ascending (block, level, prefix) order, so
// concurrent writers of PostgreSQL cannot deadlock on them. Rows that fall to 0
// are deleted. The id levels exist only for ties of two or more accounts.

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace server::storage {

inline constexpr int rankLevels = 12;
// Ids beyond 32 bits do not fit the tree's key (4 billion accounts).
inline constexpr std::int64_t rankMaxId = 0xFFFFFFFFLL;

struct RankKey {
    std::uint32_t distance = 0;  // INT32_MAX - distance
    std::uint32_t score = 0;     // INT32_MAX - points
    std::uint32_t id = 0;
    auto operator<=>(const RankKey&) const = default;
};

// Throws Error for an id outside 1..rankMaxId.
RankKey rankKey(std::int32_t distance, std::int32_t score, std::int64_t id);

// A row of rank_nodes, as stored.
struct RankNode {
    std::int64_t block = 0;
    int level = 0;
    std::int64_t prefix = 0;
    auto operator<=>(const RankNode&) const = default;
};

// The twelve nodes on a key's path, top level first.
std::array<RankNode, rankLevels> rankPath(const RankKey& key);
// Levels 1-8 come from distance and points; 9-12 (the id) only tell a tie apart.
inline constexpr int rankUpperLevels = 8;
// The level-8 node of a key: its count is the size of the key's tie group.
RankNode rankGroupNode(const RankKey& key);
// The block that holds the id levels of a key's tie group.
std::int64_t rankTieBlock(const RankKey& key);

// Sibling rows (block, level, prefix first..last) whose counts are all below the key.
struct RankRange {
    std::int64_t block = 0;
    int level = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// The ranges whose counts sum to the number of keys smaller than `key`. Levels
// where the key's digit is 0 have no elder siblings and give no range.
std::vector<RankRange> rankRangesBelow(const RankKey& key);

// Per-node changes of a batch of writes, in ascending node order, zeros dropped.
class RankDeltas {
public:
    // All twelve levels.
    void add(const RankKey& key, std::int64_t delta);
    void move(const RankKey& from, const RankKey& to);
    // Levels 1-8 only, or 9-12 only.
    void addUpper(const RankKey& key, std::int64_t delta);
    void addTies(const RankKey& key, std::int64_t delta);
    // Every node whose count changes, ascending.
    std::vector<std::pair<RankNode, std::int64_t>> changes() const;
    bool empty() const { return changes().empty(); }

private:
    void addLevels(const RankKey& key, std::int64_t delta, int first, int last);
    std::map<RankNode, std::int64_t> deltas_;
};

}  // namespace server::storage
