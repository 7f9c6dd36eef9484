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
// Checkpoints (copying the WAL back into the database file) mostly run on a
// thread of their own, so that writes seldom wait for one.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "server/storage/sqlite_connection.h"

namespace server::storage {

class SqliteWriter {
public:
    // `log` (may be empty) hears of checkpoints that fail.
    SqliteWriter(const std::filesystem::path& file, std::function<void(std::string_view)> log);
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
    // A caller's write, waiting in the queue. Each caller sleeps on its own
    // semaphore and is woken once: when its write has committed, or to commit the
    // next group itself. (One shared condition would wake every waiter per commit.)
    struct Job {
        const std::function<void(SqliteConnection&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;  // else, once woken: lead the next group
        std::binary_semaphore wake{0};
    };

    // Commits groups until this caller's own write is done, then hands the queue
    // on to the next waiting caller.
    void lead(Job& own);
    void runBatch(const std::vector<Job*>& batch);
    void checkpointLoop();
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
    std::unique_ptr<SqliteConnection> checkpointConnection_;
    std::function<void(std::string_view)> log_;
    std::thread checkpointer_;
};

}  // namespace server::storage
