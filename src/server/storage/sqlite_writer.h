#pragma once
// The single writer of the SQLite backend, with group commit.
//
// SQLite lets one transaction write at a time, and every commit writes its pages
// to the WAL. Run one by one, 64 game clients writing back at once would queue
// behind 64 commits. So writes that arrive while a commit is under way
// are gathered and run together in the next transaction, each inside its own
// savepoint: a write that fails is rolled back alone, the others commit, and every
// caller returns only after the commit that holds its write has reached the disk.
// The caller that finds no commit under way does the work for the whole group
// (no extra thread, no hand-off when the server is quiet); when it is done, the
// next waiting caller commits the group that gathered meanwhile.
//
// Checkpoints (copying the WAL back into the database file) run on a thread of
// their own, so that writes never wait for one, except for the rare moment the
// WAL is started over from its beginning (see sqlite_writer.cpp).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "server/storage/sqlite_connection.h"

namespace server::storage {

class SqliteWriter {
public:
    // `log` (may be empty) hears of checkpoints that fail. `walRestartPages`: the
    // WAL size at which it is started over (0: the default, see sqlite_writer.cpp).
    SqliteWriter(const std::filesystem::path& file, std::function<void(std::string_view)> log,
                 std::size_t walRestartPages = 0);
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `work` on the writer connection inside a transaction it may share with
    // other writes, and returns once that transaction committed. What `work` throws
    // (or a failed commit) is thrown here, and then nothing of `work` was stored.
    void run(const std::function<void(SqliteConnection&)>& work);

    template <class Body>
    auto write(Body&& body) {
        using Result = std::invoke_result_t<Body&, SqliteConnection&>;
        if constexpr (std::is_void_v<Result>) {
            run([&](SqliteConnection& connection) { body(connection); });
        } else {
            std::optional<Result> result;
            run([&](SqliteConnection& connection) { result.emplace(body(connection)); });
            return std::move(*result);
        }
    }

private:
    // Sleeps without spinning: a semaphore's wait spins and yields first, and
    // sixty waiting callers doing so take the processor from the one committing.
    class Wakeup {
    public:
        void wait() {
            std::unique_lock lock(mutex_);
            woken_.wait(lock, [this] { return signalled_; });
            signalled_ = false;
        }
        // The waiter may return and free this the moment the mutex is released,
        // so the notification is sent while it is held.
        void signal() {
            std::lock_guard lock(mutex_);
            signalled_ = true;
            woken_.notify_one();
        }

    private:
        std::mutex mutex_;
        std::condition_variable woken_;
        bool signalled_ = false;
    };

    // A caller's write, waiting in the queue. Each caller sleeps on its own
    // Wakeup and is woken once: when its write has committed, or to commit the
    // next group itself. (One shared condition would wake every waiter per commit.)
    struct Job {
        const std::function<void(SqliteConnection&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;  // else, once woken: lead the next group
        Wakeup wake;
    };

    // Commits groups until this caller's own write is done, then hands the queue
    // on to the next waiting caller.
    void lead(Job& own);
    void runBatch(const std::vector<Job*>& batch);
    void checkpointLoop();
    // On the checkpoint thread: has the writer restart the WAL between two
    // groups, and waits until it has (or writes stopped, or a while passed).
    void askWriterToRestart();
    // On the committing caller, between two groups.
    void restartWal();
    // True while no write is committing or waiting.
    bool writerIdle();

    SqliteConnection connection_;
    std::mutex queueMutex_;
    std::vector<Job*> pending_;
    bool committing_ = false;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::size_t commitsSinceCheckpoint_ = 0;
    std::atomic<bool> restartWanted_{false};
    std::unique_ptr<SqliteConnection> checkpointConnection_;
    std::function<void(std::string_view)> log_;
    std::int64_t walRestartPages_;
    std::thread checkpointer_;
};

}  // namespace server::storage
