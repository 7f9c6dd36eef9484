// The rank tree's rows in PostgreSQL (see pg_rank_writer.h).

#include "server/storage/pg_rank_writer.h"

#include <map>

#include "server/storage/pg_arrays.h"

namespace server::storage {

// Keeps the tree's node counts in rank_nodes through SQL on a borrowed connection, which must
// outlive the writer. Changes go in as one upsert, and nodes that reach 0 are then deleted, so a
// node without a row counts as 0 everywhere here. Nothing here begins or commits a transaction:
// row locks last, and a half-done change is undone, only through the one the caller holds open.
PgRankWriter::PgRankWriter(PgConnection& connection) : connection_(connection) {}

// Returns each node's count after its change, in the order of `changes`. A node may appear only
// once per call: PostgreSQL refuses an upsert that would update the same row twice.
std::vector<std::int64_t> PgRankWriter::applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) {
    if (changes.empty()) {
        return {};
    }
    PgArray blocks;
    PgArray levels;
    PgArray prefixes;
    PgArray deltas;
    for (const auto& [node, delta] : changes) {
        blocks.add(node.block);
        levels.add(std::int64_t{node.level});
        prefixes.add(node.prefix);
        deltas.add(delta);
    }
    // unnest keeps the array order, so the rows are locked in ascending node order.
    const PgResult updated = connection_.run(
        "INSERT INTO rank_nodes (block, level, prefix, n) "
        "SELECT * FROM unnest($1::bigint[], $2::smallint[], $3::bigint[], $4::bigint[]) "
        "ON CONFLICT (block, level, prefix) DO UPDATE SET n = rank_nodes.n + excluded.n "
        "RETURNING block, level, prefix, n",
        PgParams()
            .add(std::string_view(blocks.literal()))
            .add(std::string_view(levels.literal()))
            .add(std::string_view(prefixes.literal()))
            .add(std::string_view(deltas.literal())));
    std::map<RankNode, std::int64_t> after;
    PgArray emptyBlocks;
    PgArray emptyLevels;
    PgArray emptyPrefixes;
    for (int row = 0; row < updated.rows(); ++row) {
        const RankNode node{updated.integer(row, 0), static_cast<int>(updated.integer(row, 1)), updated.integer(row, 2)};
        const std::int64_t count = updated.integer(row, 3);
        // The upsert has already run by now, so the throw relies on the caller's rollback. A delta
        // of -1 for a node without a row is inserted as -1 and caught here too.
        if (count < 0) {
            throw Error("rank tree out of step with the accounts (a count fell below 0)");
        }
        // A row at 1 given -1 comes back as 0: its row is to go, but the 0 still enters `after`,
        // so the caller gets an answer for it.
        if (count == 0) {
            emptyBlocks.add(node.block);
            emptyLevels.add(std::int64_t{node.level});
            emptyPrefixes.add(node.prefix);
        }
        after[node] = count;
    }
    if (!emptyBlocks.empty()) {
        connection_.run(
            "DELETE FROM rank_nodes WHERE n = 0 AND (block, level, prefix) IN "
            "(SELECT * FROM unnest($1::bigint[], $2::smallint[], $3::bigint[]))",
            PgParams()
                .add(std::string_view(emptyBlocks.literal()))
                .add(std::string_view(emptyLevels.literal()))
                .add(std::string_view(emptyPrefixes.literal())));
    }
    // RETURNING promises no order: give the counts back in the order asked.
    std::vector<std::int64_t> counts;
    counts.reserve(changes.size());
    for (const auto& [node, delta] : changes) {
        const auto found = after.find(node);
        if (found == after.end()) {
            throw Error("postgresql: a rank tree change returned no row");
        }
        counts.push_back(found->second);
    }
    return counts;
}

// FOR UPDATE holds an existing row until the transaction ends; a missing row gives 0 and locks
// nothing.
std::int64_t PgRankWriter::count(const RankNode& node) {
    const PgResult found = connection_.run(
        "SELECT n FROM rank_nodes WHERE block = $1 AND level = $2 AND prefix = $3 FOR UPDATE",
        PgParams().add(node.block).add(std::int64_t{node.level}).add(node.prefix));
    return found.rows() > 0 ? found.integer(0, 0) : 0;
}

// The ids come in no promised order, and the result is empty when nobody holds that place.
std::vector<std::int64_t> PgRankWriter::groupMembers(std::int32_t distance, std::int32_t score) {
    const PgResult found = connection_.run("SELECT account_id FROM ranked WHERE distance = $1 AND score = $2",
                                           PgParams().add(std::int64_t{distance}).add(std::int64_t{score}));
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(found.rows()));
    for (int row = 0; row < found.rows(); ++row) {
        ids.push_back(found.integer(row, 0));
    }
    return ids;
}

// Levels up to and including rankUpperLevels stay; a block with no deeper rows is left as it was.
void PgRankWriter::dropTies(std::int64_t block) {
    connection_.run("DELETE FROM rank_nodes WHERE block = $1 AND level > $2",
                    PgParams().add(block).add(std::int64_t{rankUpperLevels}));
}

}  // namespace server::storage
