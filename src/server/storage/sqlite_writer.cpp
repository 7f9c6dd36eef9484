// The SQLite writer with group commit and a checkpoint thread (see sqlite_writer.h).

#include "server/storage/sqlite_writer.h"

#include <chrono>
#include <string>

#include "server/storage/storage.h"

namespace server::storage {
namespace {

// A group is bounded so that one commit never holds a very long queue's work.
constexpr std::size_t largestGroup = 256;
// The WAL is checkpointed this often while writes come in.
constexpr auto checkpointInterval = std::chrono::milliseconds(250);

}  // namespace

SqliteWriter::SqliteWriter(const std::filesystem::path& file, std::function<void(std::string_view)> log)
    : connection_(file), checkpointConnection_(std::make_unique<SqliteConnection>(file)), log_(std::move(log)) {
    connection_.disableAutoCheckpoint();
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
    std::unique_lock lock(queueMutex_);
    pending_.push_back(&job);
    while (!job.done) {
        if (committing_) {
            finished_.wait(lock);
            continue;
        }
        // No commit under way: this caller commits the whole group waiting now.
        committing_ = true;
        std::vector<Job*> batch;
        const std::size_t take = std::min(pending_.size(), largestGroup);
        batch.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
        lock.unlock();
        runBatch(batch);
        lock.lock();
        for (Job* done : batch) {
            done->done = true;
        }
        committing_ = false;
        finished_.notify_all();
    }
    lock.unlock();
    if (job.error) {
        std::rethrow_exception(job.error);
    }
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

void SqliteWriter::checkpointLoop() {
    bool failing = false;
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, checkpointInterval, [this] { return stopping_; });
        if (stopping_ || commitsSinceCheckpoint_ == 0) {
            continue;
        }
        commitsSinceCheckpoint_ = 0;
        lock.unlock();
        try {
            // PASSIVE copies what it can without waiting for readers or the writer.
            checkpointConnection_->execute("PRAGMA wal_checkpoint(PASSIVE)");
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
