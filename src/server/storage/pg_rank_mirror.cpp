// PostgreSQL's ranks from memory (see pg_rank_mirror.h).

#include "server/storage/pg_rank_mirror.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace server::storage {
namespace {

// The owed rows' bounds, the latest fold, and every fold after $1 with its
// moves, in one snapshot: the bounds row comes out once even when no fold is new.
constexpr std::string_view readFolds =
    "SELECT o.first_owed, o.last_owed, f.fold, m.id, m.name, m.counted_distance, m.counted_score, m.distance, "
    "m.score, o.latest_fold FROM (SELECT MIN(seq) AS first_owed, MAX(seq) AS last_owed, "
    "(SELECT MAX(fold) FROM rank_folds) AS latest_fold FROM rank_pending) AS o "
    "LEFT JOIN LATERAL (SELECT * FROM rank_folds WHERE fold > $1) AS f ON true "
    "LEFT JOIN LATERAL unnest(f.ids, f.names, f.counted_distances, f.counted_scores, f.distances, f.scores) "
    "AS m(id, name, counted_distance, counted_score, distance, score) ON true ORDER BY f.fold";

constexpr std::size_t loadBatch = 50000;

std::optional<std::int64_t> optionalInteger(const PgResult& result, int row, int column) {
    if (result.isNull(row, column)) return std::nullopt;
    return result.integer(row, column);
}

std::optional<RankPlace> optionalPlace(const PgResult& result, int row, int column) {
    if (result.isNull(row, column)) return std::nullopt;
    return RankPlace{result.integer32(row, column), result.integer32(row, column + 1)};
}

}  // namespace

void PgRankMirror::refresh(PgConnection& connection) {
    if (!loaded_) {
        load(connection);
        return;
    }
    const Clock::time_point started = Clock::now();
    const PgResult read = connection.run(readFolds, PgParams().add(fold_));
    const Owed owed{optionalInteger(read, 0, 0), optionalInteger(read, 0, 1)};
    if (optionalInteger(read, 0, 9).value_or(0) < fold_) {
        // The folds are numbered afresh (the table emptied, or the database
        // restored from a backup): this order's fold is no longer among them.
        load(connection);
        return;
    }

    // An account moved by several folds: out at its first counted place, in at its last.
    std::map<std::int64_t, RankMove> moves;
    std::int64_t fold = fold_;
    for (int row = 0; row < read.rows(); ++row) {
        if (read.isNull(row, 2)) continue;
        const std::int64_t rowFold = read.integer(row, 2);
        if (rowFold != fold) {
            if (rowFold != fold + 1) {
                // A fold this mirror never saw was pruned: start again from the whole order.
                load(connection);
                return;
            }
            fold = rowFold;
        }
        if (read.isNull(row, 3)) continue;
        const std::int64_t id = read.integer(row, 3);
        auto [move, first] = moves.try_emplace(id);
        move->second.id = id;
        if (first) move->second.counted = optionalPlace(read, row, 5);
        move->second.now = optionalPlace(read, row, 7);
        move->second.name = read.isNull(row, 4) ? std::string() : read.text(row, 4);
    }
    std::vector<RankMove> changes;
    changes.reserve(moves.size());
    for (auto& [id, move] : moves) {
        if (move.counted != move.now) changes.push_back(std::move(move));
    }
    bool inStep = true;
    {
        const std::unique_lock lock(mutex_);
        try {
            order_.apply(changes);
            fold_ = fold;
        } catch (const std::logic_error&) {
            inStep = false;
            loaded_ = false;
            freshAt_.reset();
        }
    }
    if (!inStep) {
        load(connection);
        return;
    }
    advanceFreshness(started, owed);
}

void PgRankMirror::load(PgConnection& connection) {
    const Clock::time_point started = Clock::now();
    std::vector<NamedPlace> accounts;
    std::int64_t fold = 0;
    Owed owed;
    pgTransaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", [&] {
        accounts.clear();
        fold = connection.run("SELECT COALESCE(MAX(fold), 0) FROM rank_folds").integer(0, 0);
        const PgResult bounds = connection.run("SELECT MIN(seq), MAX(seq) FROM rank_pending");
        owed = {optionalInteger(bounds, 0, 0), optionalInteger(bounds, 0, 1)};
        // In pages along the key, all in the transaction's one snapshot.
        for (std::int64_t after = 0;;) {
            const PgResult page = connection.run(
                "SELECT r.account_id, a.name, r.distance, r.score FROM ranked AS r "
                "LEFT JOIN accounts AS a ON a.id = r.account_id WHERE r.account_id > $1 ORDER BY r.account_id LIMIT $2",
                PgParams().add(after).add(static_cast<std::int64_t>(loadBatch)));
            for (int row = 0; row < page.rows(); ++row) {
                accounts.push_back({page.integer(row, 0), page.isNull(row, 1) ? std::string() : page.text(row, 1),
                                    RankPlace{page.integer32(row, 2), page.integer32(row, 3)}});
            }
            if (static_cast<std::size_t>(page.rows()) < loadBatch) break;
            after = accounts.back().id;
        }
    });
    // Filled outside the lock (a million names take a few hundred milliseconds),
    // swapped in under it; the old order is freed outside it too.
    RankOrder order;
    order.assign(std::move(accounts));
    {
        const std::unique_lock lock(mutex_);
        std::swap(order_, order);
        fold_ = fold;
        loaded_ = true;
        freshAt_.reset();
        ++loads_;
    }
    reads_.clear();
    advanceFreshness(started, owed);
}

void PgRankMirror::advanceFreshness(Clock::time_point started, const Owed& owed) {
    std::optional<Clock::time_point> fresh;
    if (!owed.first) {
        // Nothing owed: every write committed before this read is in the order.
        fresh = started;
        reads_.clear();
    } else {
        // The latest earlier read whose owed rows are all folded now.
        while (!reads_.empty() && (!reads_.front().lastOwed || *reads_.front().lastOwed < *owed.first)) {
            fresh = reads_.front().started;
            reads_.pop_front();
        }
        reads_.push_back({started, owed.last});
        // A read older than the lag could no longer make the mirror fresh enough.
        while (!reads_.empty() && started - reads_.front().started > maxLag_) {
            reads_.pop_front();
        }
    }
    Clock::time_point freshAt{};
    {
        const std::unique_lock lock(mutex_);
        if (fresh && (!freshAt_ || *freshAt_ < *fresh)) freshAt_ = fresh;
        if (freshAt_) freshAt = *freshAt_;
    }
    // This process's writes from before the fresh time are in the order now,
    // and one from longer ago than the lag no longer matters: the order answers
    // only while it is fresh within the lag. So the notes stay a lag's worth of
    // writes at most, however long the folds are held up.
    const Clock::time_point forgotten = std::max(freshAt, Clock::now() - maxLag_);
    const std::lock_guard lock(writesMutex_);
    std::erase_if(writes_, [&](const auto& write) { return write.second < forgotten; });
}

std::optional<std::int64_t> PgRankMirror::rank(std::string_view name) const {
    const Clock::time_point now = Clock::now();
    Clock::time_point freshAt;
    std::optional<std::int64_t> rank;
    {
        const std::shared_lock lock(mutex_);
        if (!loaded_ || !freshAt_ || now - *freshAt_ > maxLag_) return std::nullopt;
        freshAt = *freshAt_;
        rank = order_.rank(name);
    }
    if (!rank) return std::nullopt;
    const std::lock_guard lock(writesMutex_);
    const auto written = writes_.find(name);
    if (written != writes_.end() && written->second >= freshAt) return std::nullopt;
    return rank;
}

void PgRankMirror::noteWrite(std::string_view name) noexcept {
    try {
        const Clock::time_point now = Clock::now();
        const std::lock_guard lock(writesMutex_);
        writes_.insert_or_assign(std::string(name), now);
    } catch (...) {
        // Out of memory: without the note the player's next rank may lag, by
        // the allowed lag at most. Nothing else is lost.
    }
}

int PgRankMirror::loads() const {
    const std::shared_lock lock(mutex_);
    return loads_;
}

}  // namespace server::storage
