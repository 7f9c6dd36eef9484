// The leaderboard order in memory (see rank_order.h).

#include "server/storage/rank_order.h"

#include <algorithm>
#include <stdexcept>

namespace server::storage {
namespace {

// Blocks are split at twice this size: large enough that a million accounts
// make a thousand blocks to search, small enough that a move shifts little.
constexpr std::size_t blockSize = 1024;

}  // namespace

// Each name is moved out of the by-value argument after its id and place have gone into a key. One
// sort of all keys replaces per-account inserts, and the sorted run is cut into blocks at half the
// split limit, leaving room for later inserts: 2500 accounts give blocks of 1024, 1024 and 452
// keys. An empty list leaves no blocks.
void RankOrder::assign(std::vector<NamedPlace> accounts) {
    std::vector<Key> keys;
    keys.reserve(accounts.size());
    names_.clear();
    names_.reserve(accounts.size());
    for (NamedPlace& account : accounts) {
        keys.push_back({account.place.distance, account.place.score, account.id});
        if (!account.name.empty()) {
            names_.insert_or_assign(std::move(account.name), Entry{account.id, account.place});
        }
    }
    std::sort(keys.begin(), keys.end());
    blocks_.clear();
    for (std::size_t start = 0; start < keys.size(); start += blockSize) {
        const std::size_t end = std::min(keys.size(), start + blockSize);
        blocks_.emplace_back(keys.begin() + static_cast<std::ptrdiff_t>(start),
                             keys.begin() + static_cast<std::ptrdiff_t>(end));
    }
    size_ = keys.size();
    reindex();
}

// The old key goes out before the new one comes in. Between moves keysBefore_ is stale, as only
// the final reindex() brings it up to date. If erase() throws, the earlier moves stay applied and
// that reindex() is skipped, so the order needs a fresh assign().
void RankOrder::apply(std::span<const RankMove> moves) {
    for (const RankMove& move : moves) {
        if (move.counted) erase({move.counted->distance, move.counted->score, move.id});
        if (move.now) {
            insert({move.now->distance, move.now->score, move.id});
            if (!move.name.empty()) names_.insert_or_assign(move.name, Entry{move.id, *move.now});
        }
    }
    reindex();
}

std::optional<std::int64_t> RankOrder::rank(std::string_view name) const {
    const auto found = names_.find(name);
    if (found == names_.end()) return std::nullopt;
    // The name's entry holds the place it was last put at, which makes the full key; names_ must
    // therefore change together with the blocks.
    const Key key{found->second.place.distance, found->second.place.score, found->second.id};
    const std::size_t block = blockOf(key);
    // Holds only when there are no blocks at all, since blockOf() then returns 0.
    if (block == blocks_.size()) return std::nullopt;
    const std::vector<Key>& keys = blocks_[block];
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    // A name left behind by a deleted account: its key is gone from the order.
    if (at == keys.end() || !(*at == key)) return std::nullopt;
    // With 2048 keys in the earlier blocks and the key at offset 5 in its own, the rank is 2048 +
    // 5 + 1 = 2054.
    return keysBefore_[block] + (at - keys.begin()) + 1;
}

std::size_t RankOrder::blockOf(const Key& key) const {
    if (blocks_.empty()) return 0;
    // The last block whose first key is not after the key.
    const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
    // A key ahead of every first key still maps to block 0, so insert() can put it at that block's
    // front.
    return after == firstKeys_.begin() ? 0 : static_cast<std::size_t>(after - firstKeys_.begin()) - 1;
}

void RankOrder::insert(const Key& key) {
    if (blocks_.empty()) {
        blocks_.push_back({key});
        firstKeys_.push_back(key);
        ++size_;
        return;
    }
    const std::size_t block = blockOf(key);
    std::vector<Key>& keys = blocks_[block];
    keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
    // The first keys steer the later inserts of this batch: keep them true.
    firstKeys_[block] = keys.front();
    ++size_;
    // At 2048 keys the upper 1024 move to a new block directly behind this one. They are copied
    // before the resize drops them, and upper.front() is read before upper is moved away. The
    // insert into blocks_ may relocate the blocks, so the keys reference must not be used after
    // it.
    if (keys.size() >= 2 * blockSize) {
        std::vector<Key> upper(keys.begin() + blockSize, keys.end());
        keys.resize(blockSize);
        firstKeys_.insert(firstKeys_.begin() + static_cast<std::ptrdiff_t>(block) + 1, upper.front());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    }
}

void RankOrder::erase(const Key& key) {
    const std::size_t block = blockOf(key);
    if (block < blocks_.size()) {
        std::vector<Key>& keys = blocks_[block];
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at != keys.end() && *at == key) {
            keys.erase(at);
            --size_;
            // An empty block has to go at once, because reindex() and the searches rely on every
            // block having a front key.
            if (keys.empty()) {
                blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
                firstKeys_.erase(firstKeys_.begin() + static_cast<std::ptrdiff_t>(block));
            } else {
                firstKeys_[block] = keys.front();
            }
            return;
        }
    }
    throw std::logic_error("the rank order holds no account " + std::to_string(key.id) + " at distance " +
                           std::to_string(key.distance) + ", points " + std::to_string(key.score));
}

// Walks every block, which is why apply() calls it once per batch and not per move. Blocks of
// 1024, 1024 and 452 keys get the counts 0, 1024 and 2048.
void RankOrder::reindex() {
    firstKeys_.resize(blocks_.size());
    keysBefore_.resize(blocks_.size());
    std::int64_t before = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        firstKeys_[i] = blocks_[i].front();
        keysBefore_[i] = before;
        before += static_cast<std::int64_t>(blocks_[i].size());
    }
}

}  // namespace server::storage
