#pragma once
// Every account's place in the leaderboard order, in memory: the rank of a name
// in a microsecond, without the database.
//
// The order is kept as sorted blocks of a thousand keys or so, each with the
// count of keys before it: a rank is a binary search over the blocks' first keys
// and one inside a block; a move erases one key and inserts another, shifting a
// block's 16 KB at most. A million accounts take about 16 MB of keys and the
// names' table beside them.
//
// Not safe for concurrent use: its owner (pg_rank_mirror.h) guards it.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server::storage {

struct RankPlace {
    std::int32_t distance = 0;
    std::int32_t score = 0;
    bool operator==(const RankPlace&) const = default;
};

// One account of the order as loaded.
struct NamedPlace {
    std::int64_t id = 0;
    std::string name;  // empty: the account is counted but its name is gone
    RankPlace place;
};

// An account taken out at `counted` (none: it was not in the order) and put in
// at `now` (none: it is gone). The name is empty when the account is gone.
struct RankMove {
    std::int64_t id = 0;
    std::string name;
    std::optional<RankPlace> counted;
    std::optional<RankPlace> now;
};

// Hashes a name as std::string or std::string_view alike, so that a lookup by
// a request's view of the name copies nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

class RankOrder {
public:
    // Replaces the whole order.
    void assign(std::vector<NamedPlace> accounts);
    // Applies the moves in turn. Throws std::logic_error when a move takes an
    // account out of a place where the order does not hold it: the order no
    // longer matches the database and must be loaded again.
    void apply(std::span<const RankMove> moves);

    // The 1-based place of the named account (ties by the earlier account), or
    // none when the order does not know the name: new or gone since it was filled.
    std::optional<std::int64_t> rank(std::string_view name) const;
    std::size_t size() const { return size_; }

private:
    // Sorted as the leaderboard: the longer distance first, then the more
    // points, then the earlier account.
    struct Key {
        std::int32_t distance = 0;
        std::int32_t score = 0;
        std::int64_t id = 0;
        bool operator<(const Key& other) const {
            if (distance != other.distance) return distance > other.distance;
            if (score != other.score) return score > other.score;
            return id < other.id;
        }
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::int64_t id = 0;
        RankPlace place;
    };
    std::size_t blockOf(const Key& key) const;
    void insert(const Key& key);
    void erase(const Key& key);
    void reindex();

    std::vector<std::vector<Key>> blocks_;  // each sorted and not empty, in order
    std::vector<Key> firstKeys_;            // blocks_[i].front()
    std::vector<std::int64_t> keysBefore_;  // keys in the blocks before block i
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> names_;
    std::size_t size_ = 0;
};

}  // namespace server::storage
