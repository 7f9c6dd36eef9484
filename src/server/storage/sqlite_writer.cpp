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
// The WAL is checkpointed this often while writes come in: often enough that
// the writer's own checkpoint finds almost nothing left to copy.
constexpr auto checkpointInterval = std::chrono::milliseconds(5);
// About 16 MB of WAL.
constexpr int walRestartPages = 4000;

}  // namespace

SqliteWriter::SqliteWriter(const std::filesystem::path& file, std::function<void(std::string_view)> log)
    : connection_(file), checkpointConnection_(std::make_unique<SqliteConnection>(file)), log_(std::move(log)) {
    // The checkpoint thread copies the WAL into the database close behind the
    // writes, off the writers' path. But the WAL only starts over from its
    // beginning when a write transaction begins right after a checkpoint has
    // copied everything, which a thread running beside a steady stream of writes
    // never sees. So the writer checkpoints too, once the WAL passes this size:
    // the thread has left little to copy and sync by then, and the writer's next
    // transaction restarts the WAL, which stays bounded.
    connection_.setAutoCheckpoint(walRestartPages);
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
        job.wake.acquire();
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
                job->wake.release();
            }
        }
    }
    std::lock_guard lock(queueMutex_);
    if (pending_.empty()) {
        committing_ = false;
        return;
    }
    // Writes came in while this group committed: their first caller commits them.
    pending_.front()->wake.release();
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

bool SqliteWriter::writerIdle() {
    std::lock_guard lock(queueMutex_);
    return !committing_ && pending_.empty();
}

void SqliteWriter::checkpointLoop() {
    bool failing = false;
    // Set while the WAL waits to be started over, so rounds go on after the last
    // write until it has been.
    bool walLarge = false;
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, checkpointInterval, [this] { return stopping_; });
        if (stopping_ || (commitsSinceCheckpoint_ == 0 && !walLarge)) {
            continue;
        }
        commitsSinceCheckpoint_ = 0;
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
            // The WAL only starts over from its beginning when nothing in it is
            // left to copy and no reader still uses it. Under a steady stream of
            // writes that seldom happens by itself, so once the WAL is large and
            // fully copied, and no write is waiting, TRUNCATE starts it over (it
            // takes the write lock only for that moment, never waiting for it).
            walLarge = walPages >= walRestartPages;
            if (walLarge && copiedPages == walPages && writerIdle()) {
                SqliteStatement truncate = checkpointConnection_->prepare("PRAGMA wal_checkpoint(TRUNCATE)");
                walLarge = truncate.step() && truncate.integer(0) != 0;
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
