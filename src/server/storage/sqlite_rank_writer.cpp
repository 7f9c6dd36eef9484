// The rank tree's rows in SQLite (see sqlite_rank_writer.h).

#include "server/storage/sqlite_rank_writer.h"

#include "server/storage/storage.h"

namespace server::storage {

// Works node by node, and the returned counts line up with `changes` by index, which
// updateRankTree relies on to match them to nodes.
std::vector<std::int64_t> SqliteRankWriter::applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) {
    std::vector<std::int64_t> counts;
    counts.reserve(changes.size());
    for (const auto& [node, delta] : changes) {
        std::int64_t count = 0;
        {
            // A missing row starts at the delta and an existing one has it added: 5 with -1
            // returns 4. A -1 for a node without a row inserts -1, which the check below turns
            // into an error.
            auto st = connection_.prepare(
                "INSERT INTO rank_nodes (block, level, prefix, n) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (block, level, prefix) DO UPDATE SET n = n + excluded.n RETURNING n");
            st.bind(1, node.block).bind(2, std::int64_t{node.level}).bind(3, node.prefix).bind(4, delta);
            st.step();
            count = st.integer(0);
            st.run();
        }
        if (count < 0) {
            throw Error("rank tree out of step with the accounts (a count fell below 0)");
        }
        if (count == 0) {
            connection_.prepare("DELETE FROM rank_nodes WHERE block = ?1 AND level = ?2 AND prefix = ?3")
                .bind(1, node.block)
                .bind(2, std::int64_t{node.level})
                .bind(3, node.prefix)
                .run();
        }
        counts.push_back(count);
    }
    return counts;
}

// updateRankTree asks this for a group where as many accounts left as arrived, since no delta
// reports its size.
std::int64_t SqliteRankWriter::count(const RankNode& node) {
    auto st = connection_.prepare("SELECT n FROM rank_nodes WHERE block = ?1 AND level = ?2 AND prefix = ?3");
    st.bind(1, node.block).bind(2, std::int64_t{node.level}).bind(3, node.prefix);
    return st.step() ? st.integer(0) : 0;
}

// Reads the accounts table, so the inserts, updates and deletes of the current write must already
// have run.
std::vector<std::int64_t> SqliteRankWriter::groupMembers(std::int32_t distance, std::int32_t score) {
    auto st = connection_.prepare("SELECT id FROM accounts WHERE distance = ?1 AND score = ?2");
    st.bind(1, std::int64_t{distance}).bind(2, std::int64_t{score});
    std::vector<std::int64_t> ids;
    while (st.step()) {
        ids.push_back(st.integer(0));
    }
    return ids;
}

// Rows up to rankUpperLevels stay, because the group's own count among them is still needed when
// one account remains.
void SqliteRankWriter::dropTies(std::int64_t block) {
    connection_.prepare("DELETE FROM rank_nodes WHERE block = ?1 AND level > ?2")
        .bind(1, block)
        .bind(2, std::int64_t{rankUpperLevels})
        .run();
}

}  // namespace server::storage
