// The rank query (see rank_sql.h).

#include "server/storage/rank_sql.h"

#include "server/storage/record_sql.h"

namespace server::storage {
namespace {

constexpr int hiLevels = 8;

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
        sql += "SELECT SUM(n) AS c FROM rank_counts WHERE level = " + std::to_string(level);
        if (level <= hiLevels) {
            sql += " AND hi BETWEEN " + bigint(dialect, first) + " AND " + bigint(dialect, first + 1) +
                   " AND lo = " + bigint(dialect, first + 2);
        } else {
            sql += " AND hi = " + bigint(dialect, first) + " AND lo BETWEEN " + bigint(dialect, first + 1) +
                   " AND " + bigint(dialect, first + 2);
        }
    }
    sql += ") AS levels";
    return sql;
}

std::vector<std::int64_t> rankBelowParameters(const RankKey& key) {
    std::vector<std::int64_t> values(static_cast<std::size_t>(rankBelowParameterCount), 0);
    // Empty by default: hi BETWEEN 1 AND 0, or lo BETWEEN 1 AND 0.
    for (int level = 1; level <= rankLevels; ++level) {
        const auto slot = static_cast<std::size_t>(3 * (level - 1));
        if (level <= hiLevels) {
            values[slot] = 1;
        } else {
            values[slot + 1] = 1;
        }
    }
    for (const RankRange& range : rankRangesBelow(key)) {
        const auto slot = static_cast<std::size_t>(3 * (range.level - 1));
        if (range.level <= hiLevels) {
            values[slot] = range.hiFirst;
            values[slot + 1] = range.hiLast;
            values[slot + 2] = 0;
        } else {
            values[slot] = range.hiFirst;
            values[slot + 1] = range.loFirst;
            values[slot + 2] = range.loLast;
        }
    }
    return values;
}

}  // namespace server::storage
