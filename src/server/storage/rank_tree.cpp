// The rank tree's keys, paths and sibling ranges (see rank_tree.h).

#include "server/storage/rank_tree.h"

#include <limits>
#include <string>

#include "server/storage/storage.h"

namespace server::storage {
namespace {

constexpr int hiLevels = 8;
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

std::int64_t encodeHi(std::uint64_t prefix) {
    return static_cast<std::int64_t>(prefix ^ topBit);
}

// Descending values become ascending digits: INT32_MAX - v fits 32 bits unsigned.
std::uint64_t descending(std::int32_t value) {
    return static_cast<std::uint64_t>(std::int64_t{std::numeric_limits<std::int32_t>::max()} - value);
}

// The prefix of `level` digits, as the unsigned 64-bit number of hi or lo.
std::uint64_t hiPrefix(const RankKey& key, int level) {
    return key.hi >> (64 - 8 * level);
}

std::uint64_t loPrefix(const RankKey& key, int level) {
    return std::uint64_t{key.lo} >> (32 - 8 * (level - hiLevels));
}

}  // namespace

RankKey rankKey(std::int32_t distance, std::int32_t score, std::int64_t id) {
    if (id < 1 || id > rankMaxId) {
        throw Error("account id " + std::to_string(id) + " lies outside the rank tree's range");
    }
    RankKey key;
    key.hi = descending(distance) << 32 | descending(score);
    key.lo = static_cast<std::uint32_t>(id);
    return key;
}

std::array<RankNode, rankLevels> rankPath(const RankKey& key) {
    std::array<RankNode, rankLevels> path{};
    for (int level = 1; level <= rankLevels; ++level) {
        RankNode& node = path[static_cast<std::size_t>(level - 1)];
        node.level = level;
        if (level <= hiLevels) {
            node.hi = encodeHi(hiPrefix(key, level));
            node.lo = 0;
        } else {
            node.hi = encodeHi(key.hi);
            node.lo = static_cast<std::int64_t>(loPrefix(key, level));
        }
    }
    return path;
}

std::vector<RankRange> rankRangesBelow(const RankKey& key) {
    std::vector<RankRange> ranges;
    ranges.reserve(rankLevels);
    for (int level = 1; level <= rankLevels; ++level) {
        const std::uint64_t prefix = level <= hiLevels ? hiPrefix(key, level) : loPrefix(key, level);
        const std::uint64_t digit = prefix & 0xFF;
        if (digit == 0) {
            continue;
        }
        const std::uint64_t firstSibling = prefix - digit;
        const std::uint64_t lastSibling = prefix - 1;
        RankRange range;
        range.level = level;
        if (level <= hiLevels) {
            range.hiFirst = encodeHi(firstSibling);
            range.hiLast = encodeHi(lastSibling);
        } else {
            range.hiFirst = range.hiLast = encodeHi(key.hi);
            range.loFirst = static_cast<std::int64_t>(firstSibling);
            range.loLast = static_cast<std::int64_t>(lastSibling);
        }
        ranges.push_back(range);
    }
    return ranges;
}

void RankDeltas::add(const RankKey& key, std::int64_t delta) {
    for (const RankNode& node : rankPath(key)) {
        deltas_[node] += delta;
    }
}

void RankDeltas::move(const RankKey& from, const RankKey& to) {
    if (from == to) {
        return;
    }
    add(from, -1);
    add(to, +1);
}

std::vector<std::pair<RankNode, std::int64_t>> RankDeltas::changes() const {
    std::vector<std::pair<RankNode, std::int64_t>> out;
    for (const auto& [node, delta] : deltas_) {
        if (delta != 0) {
            out.emplace_back(node, delta);
        }
    }
    return out;
}

}  // namespace server::storage
