#pragma once
// A few threads for the slow part of sign-in and creation (password hashing),
// so that the network threads never wait for it. The queue is bounded: past it
// a request is refused at once (503) instead of waiting behind a flood.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server::auth {

class WorkPool {
public:
    WorkPool(unsigned threads, std::size_t maxQueued);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False when the queue is full or the pool is stopping; the job is dropped.
    bool submit(std::function<void()> job);
    // Runs what is queued, then joins the threads. Safe to call twice.
    void stop();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::size_t maxQueued_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server::auth
