// The rank query (see rank_sql.h).

#include "server/storage/rank_sql.h"

#include "server/storage/record_sql.h"

namespace server::storage {
namespace {

std::string bigint(Dialect dialect, int n) {
    std::string out = parameter(dialect, n);
    if (dialect == Dialect::postgresql) {
        out += "::bigint";
    }
    return out;
}

}  // namespace

std::string rankBelowSql(Dialect dialect) {
    std::string sql = "SELECT COALESCE(SUM(c), 0) FROM (";
    for (int level = 1; level <= rankLevels; ++level) {
        const int first = 3 * (level - 1) + 1;
        if (level > 1) {
            sql += " UNION ALL ";
        }
        sql += "SELECT SUM(n) AS c FROM rank_nodes WHERE block = " + bigint(dialect, first) +
               " AND level = " + std::to_string(level) + " AND prefix BETWEEN " + bigint(dialect, first + 1) +
               " AND " + bigint(dialect, first + 2);
    }
    sql += ") AS levels";
    return sql;
}

std::vector<std::int64_t> rankBelowParameters(const RankKey& key) {
    // Empty by default: block 0, prefix BETWEEN 1 AND 0.
    std::vector<std::int64_t> values(static_cast<std::size_t>(rankBelowParameterCount), 0);
    for (int level = 1; level <= rankLevels; ++level) {
        values[static_cast<std::size_t>(3 * (level - 1) + 1)] = 1;
    }
    for (const RankRange& range : rankRangesBelow(key)) {
        const auto slot = static_cast<std::size_t>(3 * (range.level - 1));
        values[slot] = range.block;
        values[slot + 1] = range.first;
        values[slot + 2] = range.last;
    }
    return values;
}

}  // namespace server::storage
