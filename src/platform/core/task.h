#pragma once
// Resumable tasks: C++20 coroutines owned by a component.
//
//   platform::Task move_sc::Wait11(float seconds) {
//       co_await wait(seconds);          // scaled game seconds: stands still while paused
//       ...
//   }
//   startTask(Wait11(1.0f));
//
// A task runs at once up to its first co_await, then resumes in the task phase
// of the frame whose condition holds: wait(s) once s seconds of the game clock
// have passed, waitRealtime(s) on real seconds, nextFrame() in the next frame,
// waitUntil(f) once f() is true, a Pending<T> once its Completer has delivered
// (the HTTP client polls just before the task phase, so a reply resumes its task
// in the same frame). co_await on another Task runs it to its end as a step.
//
// A task dies with its owner: stopTask, stopAllTasks, destroying the component or
// its object, hiding its object, or unloading its scene destroys the coroutine
// frame. A Completer that delivers for a dropped task changes nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

class TaskScheduler;

namespace detail {
struct TaskEntry;
}

class Task {
public:
    struct promise_type {
        detail::TaskEntry* entry = nullptr;        // the scheduler's record of the outermost task
        std::coroutine_handle<promise_type> parent;  // the task awaiting this one as a step
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(handle_); }

    // co_await someTask(): runs it as a step of this task; an exception it ends with
    // comes out here.
    struct StepAwaiter {
        Handle step;
        bool await_ready() const noexcept { return !step || step.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
        void await_resume() const;
    };
    StepAwaiter operator co_await() && noexcept { return StepAwaiter{handle_}; }

private:
    friend class TaskScheduler;
    explicit Task(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Names a started task, for stopTask. Empty when the start was refused.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

namespace detail {
// Parks the awaiting task until the condition of its wake record holds.
void parkForGameSeconds(Task::Handle task, double seconds);
void parkForRealSeconds(Task::Handle task, double seconds);
void parkForNextFrame(Task::Handle task);
// fromNextFrame: not before the next frame (waitUntil); else already in this frame's
// task phase (a Pending whose reply came in just before it).
void parkUntil(Task::Handle task, std::function<bool()> condition, bool fromNextFrame);
}  // namespace detail

struct WaitSeconds {
    double seconds = 0.0;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const {
        if (realtime)
            detail::parkForRealSeconds(task, seconds);
        else
            detail::parkForGameSeconds(task, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const { detail::parkForNextFrame(task); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }  // at least until the next frame
    void await_suspend(Task::Handle task) { detail::parkUntil(task, std::move(condition), true); }
    void await_resume() const noexcept {}
};

// Scaled seconds of the game clock (Time::timeScale 0 holds it still).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds, false}; }
// Real seconds, running on while the game is paused.
inline WaitSeconds waitRealtime(double seconds) { return WaitSeconds{seconds, true}; }
inline NextFrame nextFrame() { return {}; }
// Checked once per task phase, from the next frame on.
inline WaitUntil waitUntil(std::function<bool()> condition) { return WaitUntil{std::move(condition)}; }

template <class T>
class Completer;

// The result of something that finishes later (an HTTP reply). A task awaits it
// with co_await and gets the value; the producer keeps the Completer.
template <class T>
class Pending {
public:
    Pending() = default;
    bool ready() const { return state_ && state_->value.has_value(); }

    bool await_ready() const noexcept { return ready(); }
    void await_suspend(Task::Handle task) {
        std::shared_ptr<State> state = state_;
        detail::parkUntil(task, [state] { return state && state->value.has_value(); }, false);
    }
    // Awaiting a default-made Pending (no producer) parks the task until it ends.
    T await_resume() { return std::move(*state_->value); }

private:
    friend class Completer<T>;
    struct State {
        std::optional<T> value;
    };
    explicit Pending(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// The producing side of a Pending<T>. Copyable (callbacks capture it); the first
// complete() wins, later ones are ignored, and so is one whose task is gone.
template <class T>
class Completer {
public:
    Completer() : state_(std::make_shared<typename Pending<T>::State>()) {}
    Pending<T> pending() const { return Pending<T>(state_); }
    void complete(T value) const {
        if (!state_->value.has_value()) state_->value.emplace(std::move(value));
    }
    bool completed() const { return state_->value.has_value(); }

private:
    std::shared_ptr<typename Pending<T>::State> state_;
};

}  // namespace platform
