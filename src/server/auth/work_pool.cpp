/*
 * Runs submitted jobs on a fixed set of threads, started in the order they came. submit and run
 * meet at queue_, which mutex_ guards together with stopping_. After stop sets stopping_, submit
 * refuses new jobs while the threads empty the queue and end.
 */
#include "server/auth/work_pool.h"

#include <algorithm>

#include "server/core/log.h"

namespace server::auth {

WorkPool::WorkPool(unsigned threads, std::size_t maxQueued) : maxQueued_(std::max<std::size_t>(1, maxQueued)) {
    const unsigned count = std::max(1u, threads);
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
}

WorkPool::~WorkPool() { stop(); }

bool WorkPool::submit(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

// Must not be called from a job: the thread would have to join itself.
void WorkPool::stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
}

void WorkPool::run() {
    for (;;) {
        // Declared outside the locked block, so the job runs without the mutex and others can
        // submit meanwhile.
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to do
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            // A job answers its own request; one that throws has a bug, and the
            // pool must go on serving the others.
            log::error(std::string("background job failed: ") + e.what());
        }
    }
}

}  // namespace server::auth
