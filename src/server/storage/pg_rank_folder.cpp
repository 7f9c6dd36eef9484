// Folding rank_pending into PostgreSQL's rank tree (see pg_rank_folder.h).

#include "server/storage/pg_rank_folder.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/storage/pg_arrays.h"
#include "server/storage/pg_rank_writer.h"
#include "server/storage/rank_updates.h"

namespace server::storage {

// Moves accounts from the place counted in `ranked` to their present place in `accounts`.
// foldPendingRanks() takes the lock through pgRankFoldLock(), reads a batch of rank_pending,
// merges it into one move per account, brings `ranked` and the tree up to date, records the moves
// with logRankFold() and deletes the rows it read. All of this shares one transaction, so a
// failure leaves the pending rows for a later fold.
std::string pgRankFoldLock(bool wait) {
    // Two keys: "rank" and the schema's name hashed.
    constexpr const char* keys = "(1918987883, hashtext(current_schema()))";
    // The waiting function returns void, so the query selects a constant 1; the trying one returns
    // a boolean, cast to 1 or 0. Either answer can then be read with integer().
    return wait ? std::string("SELECT 1 FROM pg_advisory_xact_lock") + keys
                : std::string("SELECT pg_try_advisory_xact_lock") + keys + "::integer";
}

// The six arrays run in parallel: each move adds one element to every array, with NULL for a place
// it lacks, so position i is the same account throughout. A deleted account has a null name and
// new place, a new one null counted columns.
void logRankFold(PgConnection& connection, std::span<const RankMove> moves) {
    if (moves.empty()) return;
    PgArray ids, names, countedDistances, countedScores, distances, scores;
    for (const RankMove& move : moves) {
        ids.add(move.id);
        if (move.now) {
            names.add(std::string_view(move.name));
            distances.add(std::int64_t{move.now->distance});
            scores.add(std::int64_t{move.now->score});
        } else {
            names.addNull();
            distances.addNull();
            scores.addNull();
        }
        if (move.counted) {
            countedDistances.add(std::int64_t{move.counted->distance});
            countedScores.add(std::int64_t{move.counted->score});
        } else {
            countedDistances.addNull();
            countedScores.addNull();
        }
    }
    // An empty table gives fold 1. MAX + 1 stays unique because the fold lock keeps other folders
    // out until the commit.
    const std::int64_t fold =
        connection
            .run("INSERT INTO rank_folds (fold, ids, names, counted_distances, counted_scores, distances, scores) "
                 "SELECT COALESCE(MAX(fold), 0) + 1, $1::bigint[], $2::text[], $3::integer[], $4::integer[], "
                 "$5::integer[], $6::integer[] FROM rank_folds RETURNING fold",
                 PgParams()
                     .add(std::string_view(ids.literal()))
                     .add(std::string_view(names.literal()))
                     .add(std::string_view(countedDistances.literal()))
                     .add(std::string_view(countedScores.literal()))
                     .add(std::string_view(distances.literal()))
                     .add(std::string_view(scores.literal())))
            .integer(0, 0);
    // At 50 folds a second, every 64th fold drops the old rows: about once a second.
    if (fold % 64 == 0) {
        connection.run("DELETE FROM rank_folds WHERE fold < $1 AND made_at < now() - interval '30 seconds'",
                       PgParams().add(fold));
    }
}

std::size_t foldPendingRanks(PgConnection& connection, bool wait, std::size_t limit) {
    // The body may run again after a deadlock or a lost link, so its lists are local and start
    // empty each time.
    return pgTransaction(connection, "BEGIN", [&]() -> std::size_t {
        const PgResult locked = connection.run(pgRankFoldLock(wait));
        if (locked.integer(0, 0) != 1) {
            return 0;
        }
        // One statement, one snapshot: the pending rows with both places. The
        // lock's holder before this one has committed, so its fold is seen.
        const PgResult pending = connection.run(
            "SELECT p.seq, p.account_id, r.distance, r.score, a.distance, a.score, a.name "
            "FROM (SELECT seq, account_id FROM rank_pending ORDER BY seq LIMIT $1) AS p "
            "LEFT JOIN ranked AS r ON r.account_id = p.account_id LEFT JOIN accounts AS a ON a.id = p.account_id",
            PgParams().add(static_cast<std::int64_t>(limit)));
        if (pending.rows() == 0) {
            return 0;
        }
        PgArray seqs;
        // Each account's move from where `ranked` counts it to where `accounts` has it now.
        std::map<std::int64_t, RankMove> moves;
        for (int row = 0; row < pending.rows(); ++row) {
            seqs.add(pending.integer(row, 0));
            const std::int64_t id = pending.integer(row, 1);
            // Several pending rows of one account share an entry: rows 3 and 9 for account 7 give
            // one move, and both numbers go into seqs. The rows come from one snapshot, so their
            // places agree.
            RankMove& move = moves[id];
            move.id = id;
            if (!pending.isNull(row, 2)) move.counted = RankPlace{pending.integer32(row, 2), pending.integer32(row, 3)};
            if (!pending.isNull(row, 4)) {
                move.now = RankPlace{pending.integer32(row, 4), pending.integer32(row, 5)};
                move.name = pending.text(row, 6);
            }
        }
        std::vector<RankedAccount> left;
        std::vector<RankedAccount> arrived;
        std::vector<RankMove> logged;
        PgArray placedIds, placedDistances, placedScores, goneIds;
        for (const auto& [id, move] : moves) {
            // Equal places, or none on either side (created and deleted between folds), need no
            // change to the tree; the pending rows are still deleted below.
            if (move.counted == move.now) continue;
            logged.push_back(move);
            // A moved account is in both lists: going from (5, 100) to (8, 140), it leaves the
            // first place and arrives at the second. A new one only arrives, a deleted one only
            // leaves.
            if (move.counted) left.push_back({id, move.counted->distance, move.counted->score});
            if (move.now) {
                arrived.push_back({id, move.now->distance, move.now->score});
                placedIds.add(id);
                placedDistances.add(std::int64_t{move.now->distance});
                placedScores.add(std::int64_t{move.now->score});
            } else {
                goneIds.add(id);
            }
        }
        // `ranked` first: the tree reads a tie group's members from it.
        if (!placedIds.empty()) {
            // ON CONFLICT DO UPDATE refuses to touch a row twice in one statement; the ids are map
            // keys, so none repeats.
            connection.run(
                "INSERT INTO ranked (account_id, distance, score) "
                "SELECT * FROM unnest($1::bigint[], $2::integer[], $3::integer[]) "
                "ON CONFLICT (account_id) DO UPDATE SET distance = excluded.distance, score = excluded.score",
                PgParams()
                    .add(std::string_view(placedIds.literal()))
                    .add(std::string_view(placedDistances.literal()))
                    .add(std::string_view(placedScores.literal())));
        }
        if (!goneIds.empty()) {
            connection.run("DELETE FROM ranked WHERE account_id = ANY($1::bigint[])",
                           PgParams().add(std::string_view(goneIds.literal())));
        }
        if (!left.empty() || !arrived.empty()) {
            PgRankWriter tree(connection);
            updateRankTree(tree, left, arrived);
            logRankFold(connection, logged);
        }
        // Deleting by seq, not by account, keeps a row that a write committed after the read
        // above, so the next fold takes it.
        connection.run("DELETE FROM rank_pending WHERE seq = ANY($1::bigint[])",
                       PgParams().add(std::string_view(seqs.literal())));
        return static_cast<std::size_t>(pending.rows());
    });
}

}  // namespace server::storage
