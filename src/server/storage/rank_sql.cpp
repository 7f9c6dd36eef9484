// The rank query (see rank_sql.h).

#include "server/storage/rank_sql.h"

#include "server/storage/record_sql.h"

namespace server::storage {

std::string rankByNameSql(Dialect dialect) {
    const std::string big = dialect == Dialect::postgresql ? "::bigint" : "";
    // PostgreSQL sums a bigint column into a numeric, which costs more than the
    // range scans' reads; a count fits an integer, whose sum is a bigint.
    const std::string count = dialect == Dialect::postgresql ? "n::integer" : "n";
    std::string sql = "WITH me AS (SELECT id AS i, 2147483647" + big + " - distance AS d, 2147483647" + big +
                      " - score AS s FROM accounts WHERE name = " + parameter(dialect, 1) + "), levels AS (";
    for (int level = 1; level <= 12; ++level) {
        const int shift = 32 - 8 * ((level - 1) % 4 + 1);
        std::string block;
        std::string value;
        if (level <= 4) {
            block = "0";
            value = "d";
        } else if (level <= 8) {
            block = "d";
            value = "s";
        } else {
            block = "(d - 2147483648) * 4294967296 + s";
            value = "i";
        }
        if (level > 1) {
            sql += " UNION ALL ";
        }
        sql += "SELECT " + block + " AS b, " + std::to_string(level) + " AS l, " + value + " >> " +
               std::to_string(shift) + " AS p FROM me";
    }
    sql +=
        ") SELECT 1 + COALESCE((SELECT SUM((SELECT COALESCE(SUM(" + count +
        "), 0) FROM rank_nodes WHERE block = levels.b AND level = levels.l AND prefix BETWEEN levels.p - (levels.p & 255) "
        "AND levels.p - 1)) FROM levels), 0) FROM me";
    return sql;
}

}  // namespace server::storage
