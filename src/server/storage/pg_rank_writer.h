#pragma once
// The rank tree's rows in PostgreSQL, for updateRankTree inside the folder's
// transaction (pg_rank_folder.h). A batch of node changes is one statement
// (arrays unnested), so a fold costs the same few round trips however many
// nodes it moves.
//
// The folder is the tree's one writer, so every node is one row. (While each
// write-back changed the tree itself, the upper nodes were split over stripes to
// spread their row locks; migration 5 merged them again.) Tie groups' members
// are read from `ranked`, the places the tree counts, not from `accounts`, which
// may be ahead of it.

#include "server/storage/pg_connection.h"
#include "server/storage/rank_updates.h"

namespace server::storage {

class PgRankWriter final : public RankTreeWriter {
public:
    explicit PgRankWriter(PgConnection& connection);

    std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) override;
    std::int64_t count(const RankNode& node) override;
    std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) override;
    void dropTies(std::int64_t block) override;

private:
    PgConnection& connection_;
};

}  // namespace server::storage
