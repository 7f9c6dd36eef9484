// The rank tree's keys, paths and sibling ranges (see rank_tree.h).

#include "server/storage/rank_tree.h"

#include <limits>
#include <string>

#include "server/storage/storage.h"

namespace server::storage {
namespace {

// Descending values become ascending digits: INT32_MAX - v fits 32 bits unsigned.
std::uint32_t descending(std::int32_t value) {
    // The subtraction runs in 64 bits because a negative value would overflow 32 signed bits: 0
    // becomes 2147483647, -1 becomes 2147483648.
    return static_cast<std::uint32_t>(std::int64_t{std::numeric_limits<std::int32_t>::max()} - value);
}

// The part of the key that a level's digits come from, with the level's depth in it.
struct Part {
    std::int64_t block;
    std::uint32_t value;
    int depth;  // 1..4: how many of the value's digits the level has read
};

// Level 6, for example, reads the first two digits of the points, in the block of the key's
// distance.
Part partOf(const RankKey& key, int level) {
    if (level <= 4) {
        return {0, key.distance, level};
    }
    if (level <= 8) {
        return {std::int64_t{key.distance}, key.score, level - 4};
    }
    return {rankTieBlock(key), key.id, level - 8};
}

// Keeps all digits down to the depth, not just the last one, so nodes under different parents stay
// distinct: 0x12345678 at depth 2 gives 0x1234.
std::uint32_t prefixOf(const Part& part) {
    return part.depth == 4 ? part.value : part.value >> (32 - 8 * part.depth);
}

}  // namespace

// Distance and points together, as one signed number (blocks are only ever
// compared for equality).
std::int64_t rankTieBlock(const RankKey& key) {
    // Flipping the top bit equals subtracting 2^63, so the result matches the (d - 2147483648) *
    // 4294967296 + s of rank_sql.cpp; the two must stay in step. With d and s both 2147483647 it
    // is -2147483649.
    return static_cast<std::int64_t>((std::uint64_t{key.distance} << 32 | key.score) ^ (std::uint64_t{1} << 63));
}

RankNode rankGroupNode(const RankKey& key) {
    // At level 8 all four points digits are read, so the prefix is the whole value, as in the
    // eighth entry of rankPath().
    return RankNode{std::int64_t{key.distance}, rankUpperLevels, std::int64_t{key.score}};
}

RankKey rankKey(std::int32_t distance, std::int32_t score, std::int64_t id) {
    // Without this check the cast below would wrap a larger id onto another account's key.
    if (id < 1 || id > rankMaxId) {
        throw Error("account id " + std::to_string(id) + " lies outside the rank tree's range");
    }
    return RankKey{descending(distance), descending(score), static_cast<std::uint32_t>(id)};
}

std::array<RankNode, rankLevels> rankPath(const RankKey& key) {
    std::array<RankNode, rankLevels> path{};
    for (int level = 1; level <= rankLevels; ++level) {
        const Part part = partOf(key, level);
        path[static_cast<std::size_t>(level - 1)] = RankNode{part.block, level, std::int64_t{prefixOf(part)}};
    }
    return path;
}

std::vector<RankRange> rankRangesBelow(const RankKey& key) {
    std::vector<RankRange> ranges;
    ranges.reserve(rankLevels);
    for (int level = 1; level <= rankLevels; ++level) {
        const Part part = partOf(key, level);
        const std::int64_t prefix = prefixOf(part);
        const std::int64_t digit = prefix & 0xFF;
        // The elder siblings share all digits but the last: prefix 0x0305 gives the range 0x0300
        // to 0x0304. For digit 0 the range would end before it starts.
        if (digit == 0) {
            continue;
        }
        ranges.push_back(RankRange{part.block, level, prefix - digit, prefix - 1});
    }
    return ranges;
}

void RankDeltas::addLevels(const RankKey& key, std::int64_t delta, int first, int last) {
    const auto path = rankPath(key);
    for (int level = first; level <= last; ++level) {
        // Opposite deltas on a shared node add up to 0 here, but the entry stays in the map until
        // changes() skips it.
        deltas_[path[static_cast<std::size_t>(level - 1)]] += delta;
    }
}

void RankDeltas::add(const RankKey& key, std::int64_t delta) {
    addLevels(key, delta, 1, rankLevels);
}

void RankDeltas::addUpper(const RankKey& key, std::int64_t delta) {
    addLevels(key, delta, 1, rankUpperLevels);
}

void RankDeltas::addTies(const RankKey& key, std::int64_t delta) {
    addLevels(key, delta, rankUpperLevels + 1, rankLevels);
}

void RankDeltas::move(const RankKey& from, const RankKey& to) {
    if (from == to) {
        return;
    }
    // Two keys with the same distance share levels 1 to 4, where -1 and +1 cancel, leaving only
    // points and id nodes to write.
    add(from, -1);
    add(to, +1);
}

std::vector<std::pair<RankNode, std::int64_t>> RankDeltas::changes() const {
    std::vector<std::pair<RankNode, std::int64_t>> out;
    // The map's order, by block, level and prefix, yields the ascending write order; a path alone
    // would not, since a tie block can be negative.
    for (const auto& [node, delta] : deltas_) {
        if (delta != 0) {
            out.emplace_back(node, delta);
        }
    }
    return out;
}

}  // namespace server::storage
