// The rank query (see rank_sql.h).

#include "server/storage/rank_sql.h"

#include "server/storage/record_sql.h"

namespace server::storage {

std::string rankByNameSql(Dialect dialect, bool withPending) {
    const std::string big = dialect == Dialect::postgresql ? "::bigint" : "";
    // PostgreSQL sums a bigint column into a numeric, which costs more than the
    // range scans' reads; a count fits an integer, whose sum is a bigint.
    const std::string count = dialect == Dialect::postgresql ? "n::integer" : "n";
    std::string sql = "WITH me AS (SELECT id AS i, 2147483647" + big + " - distance AS d, 2147483647" + big +
                      " - score AS s, distance AS md, score AS ms FROM accounts WHERE name = " + parameter(dialect, 1) + "), levels AS (";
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
        "AND levels.p - 1)) FROM levels), 0)";
    if (withPending) {
        // Ahead of me: a smaller key (d, s, id), as in the tree.
        const auto ahead = [&](const std::string& table, const std::string& id) {
            return "CASE WHEN " + id + " IS NOT NULL AND (2147483647" + big + " - " + table + ".distance, 2147483647" +
                   big + " - " + table + ".score, " + id + ") < (me.d, me.s, me.i) THEN 1 ELSE 0 END";
        };
        // The tree keeps a tie group's id levels only while the group has two
        // accounts. If I am not counted in my group yet and it holds one other
        // account, the tree cannot tell whether that one comes first: the
        // earlier id does.
        //
        // With nothing owed, `ranked` is `accounts` and both corrections are
        // zero (I am counted in my own group), so the statement skips them: a
        // CASE runs the sub-select of its branch only when that branch is
        // taken. The look for an owed row is the key's smallest seq, one page of
        // the primary key: an EXISTS is planned as a scan over the table's
        // pages, which the folds' deletes leave empty (31 of them after a run
        // of the bench, most of a rank's cost).
        sql += " + CASE WHEN (SELECT MIN(seq) FROM rank_pending) IS NOT NULL THEN";
        sql += " (SELECT CASE WHEN COUNT(*) = 1 AND MIN(g.account_id) < me.i THEN 1 ELSE 0 END FROM (SELECT "
               "account_id FROM ranked WHERE distance = me.md AND score = me.ms LIMIT 2) AS g)";
        sql += " + COALESCE((SELECT SUM(" + ahead("a", "a.id") + " - " + ahead("r", "r.account_id") +
               ") FROM (SELECT DISTINCT account_id FROM rank_pending) AS p LEFT JOIN ranked AS r ON r.account_id = "
               "p.account_id LEFT JOIN accounts AS a ON a.id = p.account_id), 0) ELSE 0 END";
    }
    sql += " FROM me";
    return sql;
}

}  // namespace server::storage
