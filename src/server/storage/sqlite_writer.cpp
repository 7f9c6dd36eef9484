// The SQLite writer with group commit and a checkpoint thread (see sqlite_writer.h).

#include "server/storage/sqlite_writer.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "server/storage/storage.h"

namespace server::storage {
namespace {

// A group is bounded so that one commit never holds a very long queue's work.
constexpr std::size_t largestGroup = 256;
// The WAL is checkpointed this often while writes come in, so that the copying
// keeps close behind the writes.
constexpr auto checkpointInterval = std::chrono::milliseconds(5);
// 256 MB of WAL at 4 KB pages. A restart holds the writes for about 20 ms on
// this kind of disk however little is left to copy (the final copy and two
// syncs), so it is made rare: under a sustained stream of write-backs at 64
// connections, every few seconds; an idle server truncates the WAL anyway.
constexpr std::int64_t defaultWalRestartPages = 65536;
// Writes stopped for this long: the WAL is truncated.
constexpr auto quietSpell = std::chrono::seconds(1);
// How long the checkpoint thread waits for the writer to take up a restart.
constexpr auto restartPatience = std::chrono::milliseconds(200);
// How long a restart waits for readers still on the old WAL before it gives up
// for this time: their reads take well under a millisecond, and a long one (an
// export) must not hold every write behind it.
constexpr int restartReaderWaitMs = 3;

}  // namespace

SqliteWriter::SqliteWriter(const std::filesystem::path& file, std::function<void(std::string_view)> log,
                           std::size_t walRestartPages)
    : connection_(file),
      checkpointConnection_(std::make_unique<SqliteConnection>(file)),
      log_(std::move(log)),
      walRestartPages_(walRestartPages != 0 ? static_cast<std::int64_t>(walRestartPages) : defaultWalRestartPages) {
    // The checkpoint thread copies the WAL into the database close behind the
    // writes, off the writers' path. But the WAL only starts over from its
    // beginning once everything in it has been copied while no write is under
    // way, which a thread running beside a steady stream of writes never sees.
    // SQLite's own answer, a checkpoint by the writer after every commit once
    // the WAL is large, stalls the writes for as long as the WAL stays large:
    // often many commits in a row. So the writer never checkpoints by itself;
    // instead, once the WAL is large, the thread asks it for one restart at the
    // boundary between two groups, right after a round of the thread's has left
    // little to copy (see restartWal).
    connection_.setAutoCheckpoint(0);
    // The checkpoint connection never waits for a lock: a checkpoint that finds
    // the writer or a reader in its way gives up and tries again next round.
    checkpointConnection_->execute("PRAGMA busy_timeout = 0");
    // The writer revisits the same upper tree pages and indexes with every write.
    connection_.execute("PRAGMA cache_size = -65536");
    checkpointer_ = std::thread([this] { checkpointLoop(); });
}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

void SqliteWriter::run(const std::function<void(SqliteConnection&)>& work) {
    Job job;
    job.work = &work;
    bool leading = false;
    {
        std::lock_guard lock(queueMutex_);
        pending_.push_back(&job);
        if (!committing_) {
            committing_ = true;
            leading = true;
        }
    }
    if (!leading) {
        job.wake.wait();
    }
    if (!job.done) {
        lead(job);
    }
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void SqliteWriter::lead(Job& own) {
    while (!own.done) {
        if (restartWanted_.load(std::memory_order_acquire)) {
            restartWal();
        }
        std::vector<Job*> batch;
        {
            std::lock_guard lock(queueMutex_);
            const std::size_t take = std::min(pending_.size(), largestGroup);
            batch.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
        }
        runBatch(batch);
        for (Job* job : batch) {
            job->done = true;
            if (job != &own) {
                job->wake.signal();
            }
        }
    }
    std::lock_guard lock(queueMutex_);
    if (pending_.empty()) {
        committing_ = false;
        return;
    }
    // Writes came in while this group committed: their first caller commits them.
    pending_.front()->wake.signal();
}

void SqliteWriter::runBatch(const std::vector<Job*>& batch) {
    // Jobs whose work sits in the open transaction, waiting for its commit.
    std::vector<Job*> uncommitted;
    auto failUncommitted = [&](const std::exception_ptr& error) {
        for (Job* job : uncommitted) {
            job->error = error;
        }
        uncommitted.clear();
    };
    auto rollback = [&] {
        try {
            if (connection_.inTransaction()) {
                connection_.execute("ROLLBACK");
            }
        } catch (const Error&) {
            // Nothing more can be done for this transaction; the next BEGIN starts afresh.
        }
    };

    for (Job* job : batch) {
        try {
            if (!connection_.inTransaction()) {
                connection_.execute("BEGIN IMMEDIATE");
            }
            connection_.execute("SAVEPOINT job");
        } catch (...) {
            job->error = std::current_exception();
            continue;
        }
        try {
            (*job->work)(connection_);
            connection_.execute("RELEASE job");
            uncommitted.push_back(job);
        } catch (...) {
            job->error = std::current_exception();
            bool undone = false;
            if (connection_.inTransaction()) {
                try {
                    connection_.execute("ROLLBACK TO job");
                    connection_.execute("RELEASE job");
                    undone = true;
                } catch (const Error&) {
                }
            }
            if (!undone) {
                // SQLite dropped the whole transaction (or could not undo the job):
                // the group's earlier writes are gone with it.
                rollback();
                failUncommitted(job->error);
            }
        }
    }
    if (!connection_.inTransaction()) {
        return;
    }
    try {
        connection_.execute("COMMIT");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        rollback();
        failUncommitted(error);
        return;
    }
    if (!uncommitted.empty()) {
        std::lock_guard lock(checkpointMutex_);
        ++commitsSinceCheckpoint_;
    }
}

void SqliteWriter::restartWal() {
    // No transaction is open between groups, so RESTART has the write lock to
    // itself: it copies what the thread's last round left, waits a moment for
    // the readers still on the old WAL, and starts the WAL over. A restart that
    // cannot finish is asked for again after the thread's next round.
    connection_.setBusyTimeout(restartReaderWaitMs);
    try {
        connection_.execute("PRAGMA wal_checkpoint(RESTART)");
    } catch (const Error& error) {
        if (log_) {
            log_(std::string("sqlite: WAL restart failed (retrying): ") + error.what());
        }
    }
    connection_.setBusyTimeout(SqliteConnection::busyTimeoutMs);
    {
        std::lock_guard lock(checkpointMutex_);
        restartWanted_.store(false, std::memory_order_release);
    }
    checkpointWake_.notify_all();
}

bool SqliteWriter::writerIdle() {
    std::lock_guard lock(queueMutex_);
    return !committing_ && pending_.empty();
}

void SqliteWriter::askWriterToRestart() {
    std::unique_lock lock(checkpointMutex_);
    restartWanted_.store(true, std::memory_order_release);
    // The thread starts no checkpoint of its own meanwhile: the restart would
    // find the checkpoint lock taken and give up. Writes that stop before the
    // writer sees the request leave the WAL to the checkpoint loop's TRUNCATE.
    checkpointWake_.wait_for(lock, restartPatience, [this] {
        return stopping_ || !restartWanted_.load(std::memory_order_acquire) || writerIdle();
    });
    restartWanted_.store(false, std::memory_order_release);
}

void SqliteWriter::checkpointLoop() {
    using Clock = std::chrono::steady_clock;
    bool failing = false;
    // Set while the WAL waits to be started over, so rounds go on after the last
    // write until it has been.
    bool walLarge = false;
    // Set from the first write after a TRUNCATE until the next: a restarted WAL
    // holds no frames but keeps its size on the disk.
    bool walInUse = true;
    Clock::time_point lastWrite = Clock::now();
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, checkpointInterval, [this] { return stopping_; });
        if (stopping_) {
            continue;
        }
        const bool wrote = commitsSinceCheckpoint_ != 0;
        commitsSinceCheckpoint_ = 0;
        const Clock::time_point now = Clock::now();
        if (wrote) {
            lastWrite = now;
            walInUse = true;
        }
        const bool quiet = !wrote && walInUse && now - lastWrite >= quietSpell;
        if (!wrote && !walLarge && !quiet) {
            continue;
        }
        lock.unlock();
        try {
            // PASSIVE copies what it can without waiting for readers or the writer.
            std::int64_t walPages = 0;
            std::int64_t copiedPages = 0;
            {
                SqliteStatement passive = checkpointConnection_->prepare("PRAGMA wal_checkpoint(PASSIVE)");
                if (passive.step()) {
                    walPages = passive.integer(1);
                    copiedPages = passive.integer(2);
                }
            }
            // Once the WAL is large it is started over: by a TRUNCATE from here
            // while no write is under way (it takes the write lock only for that
            // moment, never waiting for it), else by the writer between two groups.
            // After a quiet spell the WAL is truncated whatever its size: the
            // machine may have dropped its cold pages meanwhile, and the next
            // writes, which start over at the beginning of the file, would then
            // read every page they partly overwrite back from the disk first.
            walLarge = walPages >= walRestartPages_;
            if ((walLarge || quiet) && copiedPages == walPages && writerIdle()) {
                SqliteStatement truncate = checkpointConnection_->prepare("PRAGMA wal_checkpoint(TRUNCATE)");
                const bool truncated = truncate.step() && truncate.integer(0) == 0;
                walLarge = walLarge && !truncated;
                walInUse = walInUse && !truncated;
            } else if (walLarge) {
                askWriterToRestart();
            }
            failing = false;
        } catch (const Error& error) {
            // A later round tries again; the WAL keeps every write meanwhile.
            if (!failing && log_) {
                log_(std::string("sqlite: checkpoint failed (retrying): ") + error.what());
            }
            failing = true;
        }
        lock.lock();
    }
}

}  // namespace server::storage
