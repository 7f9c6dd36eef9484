#pragma once
// The rank tree's rows in PostgreSQL, for updateRankTree inside a write
// transaction. A batch of node changes is one statement (arrays unnested), so a
// write-back costs the same few round trips however many nodes it moves.

#include "server/storage/pg_connection.h"
#include "server/storage/rank_updates.h"

namespace server::storage {

class PgRankWriter final : public RankTreeWriter {
public:
    explicit PgRankWriter(PgConnection& connection) : connection_(connection) {}

    std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) override;
    std::int64_t count(const RankNode& node) override;
    std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) override;
    void dropTies(std::int64_t block) override;

private:
    PgConnection& connection_;
};

}  // namespace server::storage
