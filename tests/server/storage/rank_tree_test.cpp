// The rank tree's arithmetic without a database: key order, paths and the sums
// of elder siblings, checked against a plain sort of random keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "server/storage/rank_tree.h"
#include "server/storage/storage.h"

namespace {

using namespace server::storage;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

TEST(RankTreeTest, KeysOrderLikeTheLeaderboard) {
    // distance descending, then points descending, then the earlier account.
    const std::vector<RankKey> ordered = {
        rankKey(highest, highest, 1), rankKey(highest, lowest, 1), rankKey(500, 10, 3),
        rankKey(500, 9, 1),           rankKey(500, 9, 2),          rankKey(0, 0, 1),
        rankKey(0, 0, 0xFFFFFFFF),    rankKey(0, -1, 1),           rankKey(-1, highest, 1),
        rankKey(lowest, highest, 7),  rankKey(lowest, lowest, 1),
    };
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        EXPECT_LT(ordered[i - 1], ordered[i]) << i;
    }
}

TEST(RankTreeTest, IdsOutsideTheTreeAreRefused) {
    EXPECT_THROW(rankKey(0, 0, 0), Error);
    EXPECT_THROW(rankKey(0, 0, -5), Error);
    EXPECT_THROW(rankKey(0, 0, rankMaxId + 1), Error);
    EXPECT_NO_THROW(rankKey(0, 0, rankMaxId));
}

TEST(RankTreeTest, APathRunsThroughThreeBlocks) {
    const auto path = rankPath(rankKey(1234, 99, 42));
    for (std::size_t level = 0; level < 4; ++level) {
        EXPECT_EQ(path[level].block, 0) << level;
    }
    for (std::size_t level = 4; level < 8; ++level) {
        EXPECT_EQ(path[level].block, path[4].block) << level;
    }
    for (std::size_t level = 8; level < 12; ++level) {
        EXPECT_EQ(path[level].block, path[8].block) << level;
    }
    EXPECT_NE(path[4].block, 0);
    EXPECT_NE(path[8].block, path[4].block);
    EXPECT_EQ(path[11].prefix, 42);
}

TEST(RankTreeTest, DeltasOfAMoveCancelOnTheSharedPath) {
    RankDeltas deltas;
    deltas.move(rankKey(100, 50, 9), rankKey(100, 51, 9));
    const auto changes = deltas.changes();
    // Same distance: the four distance levels cancel, and points 50 -> 51 differ
    // only in their last digit (level 8); the four id levels differ below it.
    ASSERT_EQ(changes.size(), 2U * 5U);
    std::set<std::int64_t> blocks;
    for (const auto& [node, delta] : changes) {
        EXPECT_GE(node.level, 8);
        EXPECT_TRUE(delta == 1 || delta == -1);
        blocks.insert(node.block);
    }
    // The distance's block (level 8) and the two ties' blocks: few pages to write.
    EXPECT_EQ(blocks.size(), 3U);
    RankDeltas none;
    none.move(rankKey(3, 4, 5), rankKey(3, 4, 5));
    EXPECT_TRUE(none.empty());
}

// Sums the elder-sibling ranges over an in-memory tree and compares with the
// position in a sorted list.
TEST(RankTreeTest, ElderSiblingSumsCountTheSmallerKeys) {
    std::mt19937 random(20240601);
    std::vector<RankKey> keys;
    std::uniform_int_distribution<int> smallValue(0, 40);
    std::uniform_int_distribution<std::int32_t> anyValue(lowest, highest);
    for (std::int64_t id = 1; id <= 3000; ++id) {
        const bool clustered = id % 3 != 0;  // many ties, as real accounts have
        const std::int32_t distance = clustered ? smallValue(random) : anyValue(random);
        const std::int32_t score = clustered ? smallValue(random) : anyValue(random);
        keys.push_back(rankKey(distance, score, id * 977 % 0xFFFFFFFF + 1));
    }
    RankDeltas tree;
    for (const RankKey& key : keys) {
        tree.add(key, +1);
    }
    std::map<RankNode, std::int64_t> counts;
    for (const auto& [node, n] : tree.changes()) {
        counts[node] = n;
    }
    std::vector<RankKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); i += 7) {
        std::int64_t below = 0;
        for (const RankRange& range : rankRangesBelow(sorted[i])) {
            for (auto it = counts.lower_bound(RankNode{range.block, range.level, range.first});
                 it != counts.end() && it->first.block == range.block && it->first.level == range.level &&
                 it->first.prefix <= range.last;
                 ++it) {
                below += it->second;
            }
        }
        EXPECT_EQ(below, static_cast<std::int64_t>(i)) << "key " << i;
    }
}

}  // namespace
