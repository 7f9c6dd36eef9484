/*
 * Runs coroutine tasks from their first step to the destruction of their frames. start() puts a
 * Task into a heap entry and runs it to its first wait; a park function writes the wake condition
 * into that entry, and resumeReady() later tests it and resumes the innermost suspended step.
 * Nested steps share the entry of their outermost task through their promises. Ending has two
 * stages: finish() destroys the frame and compact() drops the entry, while iterating_ makes
 * start() and the stop calls hold compaction back under a running loop.
 */
#include "platform/core/task_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

namespace detail {

struct TaskEntry {
    enum class Wake { none, gameTime, realTime, frame, condition };

    std::uint64_t id = 0;
    Component* owner = nullptr;
    TaskScheduler* scheduler = nullptr;
    Task root;
    std::coroutine_handle<> current;  // the innermost step that is suspended
    Wake wake = Wake::none;
    double at = 0.0;
    std::uint64_t frame = 0;
    std::function<bool()> condition;
    // Set while the coroutine is executing. Its frame must not be destroyed then, so a stop just
    // sets dead and resume() finishes the task at its next suspension.
    bool running = false;
    bool dead = false;
};

namespace {

TaskEntry* entryOf(Task::Handle task) {
    TaskEntry* entry = task.promise().entry;
    if (entry == nullptr) log::error("a task awaited outside the scheduler; it will never resume");
    return entry;
}

// A NaN would make the comparison in ready() false for good. It becomes 0, like infinite and
// negative waits, and the task is due at its next check.
double sanitizeSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

void parkForGameSeconds(Task::Handle task, double seconds) {
    if (TaskEntry* e = entryOf(task)) {
        e->wake = TaskEntry::Wake::gameTime;
        // wait(1.0) begun at game clock 10.0 is due at 11.0. At time scale 0.5 that takes about
        // two real seconds; at scale 0 the clock stands still and the task stays parked.
        e->at = e->scheduler->time_.timeAsDouble() + sanitizeSeconds(seconds);
    }
}

void parkForRealSeconds(Task::Handle task, double seconds) {
    if (TaskEntry* e = entryOf(task)) {
        e->wake = TaskEntry::Wake::realTime;
        e->at = e->scheduler->time_.realtimeAsDouble() + sanitizeSeconds(seconds);
    }
}

void parkForNextFrame(Task::Handle task) {
    if (TaskEntry* e = entryOf(task)) {
        e->wake = TaskEntry::Wake::frame;
        // Parked in frame 7, the task is due from frame 8 on, even when frame 7's task phase is
        // still to come.
        e->frame = e->scheduler->time_.frameCount();
    }
}

void parkUntil(Task::Handle task, std::function<bool()> condition, bool fromNextFrame) {
    if (TaskEntry* e = entryOf(task)) {
        e->wake = TaskEntry::Wake::condition;
        // Frames count from 1, so 0 lets the condition be tested in the current frame's task
        // phase.
        e->frame = fromNextFrame ? e->scheduler->time_.frameCount() : 0;
        e->condition = std::move(condition);
    }
}

}  // namespace detail

// ---- Task ----

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

// The finished step stays suspended here with its frame intact, because the parent still reads its
// error in await_resume(). The entry's current goes back to the parent first, so the next resume
// reaches the right coroutine. An outermost task has no parent and hands control back to resume().
std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        if (promise.entry != nullptr) promise.entry->current = promise.parent;
        return promise.parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::StepAwaiter::await_suspend(Handle awaiting) noexcept {
    detail::TaskEntry* entry = awaiting.promise().entry;
    step.promise().entry = entry;
    step.promise().parent = awaiting;
    if (entry != nullptr) entry->current = step;
    return step;
}

void Task::StepAwaiter::await_resume() const {
    if (step && step.promise().error) std::rethrow_exception(step.promise().error);
}

// ---- TaskScheduler ----

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {}

TaskScheduler::~TaskScheduler() { stopEverything(); }

TaskHandle TaskScheduler::start(Component* owner, Task task) {
    if (!task.valid()) return {};
    auto entry = std::make_unique<detail::TaskEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->scheduler = this;
    entry->root = std::move(task);
    // Has to precede the first resume: park functions and nested steps find the scheduler through
    // this pointer.
    entry->root.handle_.promise().entry = entry.get();
    entry->current = entry->root.handle_;
    if (owner != nullptr) ++owner->taskCount_;
    // Entries live on the heap, so this reference survives the body starting more tasks and
    // growing entries_.
    detail::TaskEntry& started = *entry;
    const TaskHandle handle{started.id};
    entries_.push_back(std::move(entry));
    // Like a coroutine of the engine this game was made for: the body runs at once
    // up to its first wait.
    ++iterating_;
    {
        const detail::CallbackScope inTask;
        resume(started);
    }
    --iterating_;
    if (iterating_ == 0) compact();
    return handle;
}

void TaskScheduler::resume(detail::TaskEntry& entry) {
    // Cleared before resuming, so that none afterwards means the coroutine suspended without a
    // park function.
    entry.wake = detail::TaskEntry::Wake::none;
    entry.condition = nullptr;
    entry.running = true;
    entry.current.resume();
    entry.running = false;
    // Tested before dead, so a task that stops itself and then runs to its end without another
    // wait still has its exception reported.
    if (entry.root.handle_.done()) {
        if (std::exception_ptr error = entry.root.handle_.promise().error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            if (entry.owner != nullptr)
                reportCallbackFailure(*entry.owner, "task", what.c_str());
            else
                log::error("engine task failed: " + what);
        }
        finish(entry);
    } else if (entry.dead) {
        finish(entry);  // stopped from inside itself: it ends at this wait
    } else if (entry.wake == detail::TaskEntry::Wake::none) {
        // Suspended on something that is not one of ours: look again next frame.
        entry.wake = detail::TaskEntry::Wake::frame;
        entry.frame = time_.frameCount();
    }
}

// Releases the frame and lowers the owner's task count; the entry itself stays until compact(). An
// entry whose frame is already gone is left alone, so a task is counted down once.
void TaskScheduler::finish(detail::TaskEntry& entry) {
    if (!entry.root.valid()) return;
    entry.dead = true;
    Component* owner = entry.owner;
    entry.owner = nullptr;
    if (owner != nullptr && owner->taskCount_ > 0) --owner->taskCount_;
    entry.condition = nullptr;
    // Destroying the frame runs the destructors of its locals, which may stop
    // other tasks: the entry is marked already, and the list is not compacted
    // until the frame is gone.
    ++iterating_;
    { Task dropped = std::move(entry.root); }
    --iterating_;
}

bool TaskScheduler::stop(TaskHandle handle) {
    if (!handle) return false;
    for (const auto& entry : entries_) {
        if (entry->id != handle.id) continue;
        if (entry->dead) return false;
        if (entry->running) {
            entry->dead = true;
        } else {
            finish(*entry);
            if (iterating_ == 0) compact();
        }
        return true;
    }
    return false;
}

// A null owner selects the tasks started without one. The walk goes by index because destructors
// run by finish() may start tasks and reallocate entries_, which would invalidate iterators.
void TaskScheduler::stopAll(const Component* owner) {
    if (owner != nullptr && owner->taskCount_ == 0) return;
    ++iterating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        detail::TaskEntry& entry = *entries_[i];
        if (entry.dead || entry.owner != owner) continue;
        if (entry.running)
            entry.dead = true;
        else
            finish(entry);
    }
    --iterating_;
    if (iterating_ == 0) compact();
}

void TaskScheduler::stopEverything() {
    ++iterating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        detail::TaskEntry& entry = *entries_[i];
        if (entry.dead && !entry.root.valid()) continue;
        if (entry.running)
            entry.dead = true;
        else
            finish(entry);
    }
    --iterating_;
    if (iterating_ == 0) compact();
}

bool TaskScheduler::running(TaskHandle handle) const {
    for (const auto& entry : entries_)
        if (entry->id == handle.id) return !entry->dead;
    return false;
}

std::size_t TaskScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

bool TaskScheduler::ready(const detail::TaskEntry& entry) const {
    // Clocks are sums of frame times and waits often come as floats (0.2f is
    // 0.2000000030): a microsecond of slack keeps "due now" from slipping a frame.
    constexpr double tolerance = 1e-6;
    switch (entry.wake) {
        case detail::TaskEntry::Wake::none: return true;
        case detail::TaskEntry::Wake::gameTime: return time_.timeAsDouble() + tolerance >= entry.at;
        case detail::TaskEntry::Wake::realTime: return time_.realtimeAsDouble() + tolerance >= entry.at;
        case detail::TaskEntry::Wake::frame: return time_.frameCount() > entry.frame;
        case detail::TaskEntry::Wake::condition: return time_.frameCount() > entry.frame && entry.condition && entry.condition();
    }
    return false;
}

void TaskScheduler::resumeReady() {
    ++iterating_;
    // Taken once: a task started during this phase has already run to its first wait and is looked
    // at in the next phase. With 3 entries, a fourth added by the second is not visited.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TaskEntry& entry = *entries_[i];
        if (entry.dead || entry.running) continue;
        bool due = false;
        try {
            due = ready(entry);
        } catch (const std::exception& e) {
            log::error(std::string("a task's wait condition failed: ") + e.what() + "; the task ends");
            finish(entry);
            continue;
        }
        if (due) resume(entry);
    }
    --iterating_;
    compact();
}

void TaskScheduler::compact() {
    // Removal keeps the order of the remaining entries, and with it the start order in which
    // resumeReady() resumes them.
    std::erase_if(entries_, [](const std::unique_ptr<detail::TaskEntry>& e) { return e->dead && !e->root.valid(); });
}

}  // namespace platform
