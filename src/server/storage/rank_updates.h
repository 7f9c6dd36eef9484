#pragma once
// Keeping the rank tree in step with the accounts, the same way for both
// backends (see rank_tree.h for the tree itself).
//
// The id levels (9-12) only matter inside a tie: an account alone at its
// distance and points has no one to come before or after. So those levels are
// kept only for groups of two or more accounts at the same distance and points.
// Most write-backs move an account from one such lone place to another and then
// change only the upper levels; a group's id nodes are built when its second
// account arrives and dropped when it is down to one. The size of a group is the
// count of its level-8 node.
//
// A backend calls updateRankTree inside its write transaction after the accounts
// table itself holds the change (group members are read from it).

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "server/storage/rank_tree.h"

namespace server::storage {

struct RankedAccount {
    std::int64_t id = 0;
    std::int32_t distance = 0;
    std::int32_t score = 0;
};

// What the tree needs from a backend, inside its write transaction.
class RankTreeWriter {
public:
    virtual ~RankTreeWriter() = default;
    // Adds the deltas (given in ascending node order) and returns each node's
    // count afterwards, in the same order; rows that reach 0 are removed. Throws
    // Error when a count would fall below 0. Only the group nodes' (level 8)
    // counts are read back: a backend that splits the other nodes over several
    // rows may return one row's part for them (pg_rank_writer.h).
    virtual std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) = 0;
    // The count of one node (0 when it has no row). PostgreSQL locks the row.
    virtual std::int64_t count(const RankNode& node) = 0;
    // The ids of the accounts at exactly this distance and these points.
    virtual std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) = 0;
    // Removes every id-level node of a tie block.
    virtual void dropTies(std::int64_t block) = 0;
};

// Brings the tree up to date for accounts that left their place (deleted, or
// moved away: their old distance and points) and accounts that arrived (created,
// or moved there: their new values). An account that moves appears in both.
void updateRankTree(RankTreeWriter& writer, std::span<const RankedAccount> left,
                    std::span<const RankedAccount> arrived);

// The tree these accounts make, node by node in ascending order (for checks).
std::vector<std::pair<RankNode, std::int64_t>> rankTreeOf(std::span<const RankedAccount> accounts);

}  // namespace server::storage
