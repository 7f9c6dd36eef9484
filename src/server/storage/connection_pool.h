#pragma once
// A bounded pool of database connections shared by the request threads.
//
// Connections are opened on demand up to the limit; a thread that finds none
// free waits for one. A connection that reports itself broken (PostgreSQL after
// a lost link) is closed when it comes back, and the next caller opens a fresh one.
// An idle connection that has gone stale meanwhile (the database restarted) is
// closed instead of handed out, so no request meets a dead link it could have
// been spared.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace server::storage {

template <class Connection>
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(std::size_t limit, Opener opener) : limit_(limit == 0 ? 1 : limit), opener_(std::move(opener)) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (pool_ != nullptr && connection_) {
                pool_->giveBack(std::move(connection_));
            }
        }
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_ = nullptr;
        std::unique_ptr<Connection> connection_;
    };

    Lease acquire() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                if constexpr (requires(const Connection& c) { c.stale(); }) {
                    if (connection->stale()) {
                        connection.reset();
                        --open_;
                        continue;
                    }
                }
                return Lease(*this, std::move(connection));
            }
            if (open_ < limit_) {
                ++open_;
                lock.unlock();
                try {
                    return Lease(*this, opener_());
                } catch (...) {
                    lock.lock();
                    --open_;
                    available_.notify_one();
                    throw;
                }
            }
            available_.wait(lock);
        }
    }

private:
    void giveBack(std::unique_ptr<Connection> connection) {
        if (connection->broken()) {
            connection.reset();
            std::lock_guard lock(mutex_);
            --open_;
        } else {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        available_.notify_one();
    }

    const std::size_t limit_;
    Opener opener_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
};

}  // namespace server::storage
