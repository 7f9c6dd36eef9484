#pragma once
// The rank tree's rows in SQLite, for updateRankTree inside a write transaction.

#include "server/storage/rank_updates.h"
#include "server/storage/sqlite_connection.h"

namespace server::storage {

class SqliteRankWriter final : public RankTreeWriter {
public:
    explicit SqliteRankWriter(SqliteConnection& connection) : connection_(connection) {}

    std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) override;
    std::int64_t count(const RankNode& node) override;
    std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) override;
    void dropTies(std::int64_t block) override;

private:
    SqliteConnection& connection_;
};

}  // namespace server::storage
