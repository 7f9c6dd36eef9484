#pragma once
// Keeps every running task and resumes the ones whose wait is over, once per
// frame (the task phase). Owned by the Engine; components reach it through
// Component::startTask / stopTask / stopAllTasks.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/task.h"

namespace platform {

class Component;
class Time;

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait. `owner` may be null for a task of
    // the engine itself (it then lives until stopped or until the engine ends).
    // The handle stays valid (running() turns false) when the task already ended
    // in that first run; it is empty only for an empty Task.
    TaskHandle start(Component* owner, Task task);
    // Destroys the task (safe from inside the task itself: it ends at its next wait).
    bool stop(TaskHandle handle);
    void stopAll(const Component* owner);
    void stopEverything();
    bool running(TaskHandle handle) const;
    std::size_t count() const;

    // The task phase: resumes, in start order, every task that was waiting when
    // the phase began and whose condition now holds.
    void resumeReady();

private:
    friend struct Task::promise_type::FinalAwaiter;
    friend void detail::parkForGameSeconds(Task::Handle, double);
    friend void detail::parkForRealSeconds(Task::Handle, double);
    friend void detail::parkForNextFrame(Task::Handle);
    friend void detail::parkUntil(Task::Handle, std::function<bool()>, bool);

    bool ready(const detail::TaskEntry& entry) const;
    void resume(detail::TaskEntry& entry);
    void finish(detail::TaskEntry& entry);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<detail::TaskEntry>> entries_;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
};

}  // namespace platform
