#pragma once
// The rank tree's rows in PostgreSQL, for updateRankTree inside a write
// transaction. A batch of node changes is one statement (arrays unnested), so a
// write-back costs the same few round trips however many nodes it moves.
//
// Every node but the group nodes (level 8) is split over pgRankStripes rows, its
// count being their sum. The upper nodes are shared by many accounts, and a row
// that a write-back changes stays locked until it commits: with one row per node,
// every write that moved an account queued behind the previous one's commit on
// the few upper nodes (224 write-backs/s at 32 connections). A writer adds all
// its changes to one stripe picked at random, so concurrent writers rarely meet.
// A stripe's row may fall below 0; only the sum means anything, and the rank's
// range scans sum the stripes as they are. The group nodes stay whole, since
// their count (a tie group's size) is read and their row lock keeps two writers
// out of one group's id levels at once. So applyDeltas returns the whole count
// for group nodes and one stripe's count for the others (which no caller reads).

#include "server/storage/pg_connection.h"
#include "server/storage/rank_updates.h"

namespace server::storage {

// Rows per rank tree node: a rank reads up to this many times the rows, a
// write-back rarely waits for another.
inline constexpr std::int64_t pgRankStripes = 8;

class PgRankWriter final : public RankTreeWriter {
public:
    explicit PgRankWriter(PgConnection& connection);

    std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) override;
    std::int64_t count(const RankNode& node) override;
    std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) override;
    void dropTies(std::int64_t block) override;

private:
    std::int64_t stripeOf(const RankNode& node) const;

    PgConnection& connection_;
    std::int64_t stripe_;
};

}  // namespace server::storage
