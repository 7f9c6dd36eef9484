#pragma once
// PostgreSQL's ranks answered from memory, at most a bounded time behind.
//
// The rank statement costs a database backend about 0.3 ms, and at 64
// connections the ranks queued for the database (p99 15-18 ms at 10,000 a
// second on 15 cores, however the server handed them over). So each server
// process keeps the leaderboard order in memory (rank_order.h) and follows the
// tree's folds: every fold writes the moves it made to rank_folds, numbered in
// the order the folds committed (one folder at a time), and the mirror reads the
// folds after its last one every pgRankFoldInterval, in one statement.
//
// How far behind it is: a write is in the mirror once a fold has taken its
// rank_pending row and the mirror has read that fold. So after each read, with
// the owed rows' smallest seq in the same snapshot, every earlier read whose
// largest owed seq was below it is fully folded: every write committed before
// that read's start is in the mirror. The latest such start is the mirror's
// "fresh" time. A rank is answered from memory only while that time is within
// the allowed lag (`maxLag`) of now, and never for an account this process
// wrote after it: a player's own rank after a write-back is exact. Otherwise,
// and for a name the mirror does not know (new, or gone), the database answers.
//
// The mirror loads the whole order in one snapshot at its first round, and again
// when it finds a fold missing (pruned after 30 s: a mirror that long out of
// touch), the folds numbered afresh (a database restored from a backup) or a
// move that does not fit its order.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/storage/pg_connection.h"
#include "server/storage/rank_order.h"

namespace server::storage {

class PgRankMirror {
public:
    using Clock = std::chrono::steady_clock;

    explicit PgRankMirror(std::chrono::milliseconds maxLag) : maxLag_(maxLag) {}

    // One round on the mirror's own connection: the whole order the first time
    // (or when it fell out of step), the folds since the last round after that.
    // Throws Error; the mirror then answers nothing until a round succeeds and
    // brings it within the lag again.
    void refresh(PgConnection& connection);

    // The named account's rank from memory, or none when the database must answer.
    std::optional<std::int64_t> rank(std::string_view name) const;

    // A write of `name` has been answered (or failed with its outcome unknown):
    // its ranks come from the database until the mirror is fresh past it.
    void noteWrite(std::string_view name) noexcept;

    // Orders loaded so far (the first one included): for tests and the log.
    int loads() const;
    std::chrono::milliseconds maxLag() const { return maxLag_; }

private:
    struct Owed {
        std::optional<std::int64_t> first;  // smallest seq in rank_pending
        std::optional<std::int64_t> last;   // largest
    };
    struct Read {
        Clock::time_point started;
        std::optional<std::int64_t> lastOwed;
    };

    void load(PgConnection& connection);
    // After a read of the folds up to the database's latest, started at `started`.
    void advanceFreshness(Clock::time_point started, const Owed& owed);

    const std::chrono::milliseconds maxLag_;

    mutable std::shared_mutex mutex_;  // guards the order, the fold and the fresh time
    RankOrder order_;
    bool loaded_ = false;
    std::int64_t fold_ = 0;                     // the last fold in the order
    std::optional<Clock::time_point> freshAt_;  // every write committed before it is in the order
    int loads_ = 0;

    std::deque<Read> reads_;  // the refreshing thread's alone: reads not yet known folded

    mutable std::mutex writesMutex_;
    std::unordered_map<std::string, Clock::time_point, NameHash, std::equal_to<>> writes_;  // this process's recent writes
};

}  // namespace server::storage
