// Tasks: waits on the game clock, on real time, on the next frame and on a
// Pending; stopping; ownership by the component, its object and its scene.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using core_test::Journal;
using platform::Completer;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Pending;
using platform::Scene;
using platform::Task;
using platform::TaskHandle;

namespace {

// A component with the kinds of tasks the game writes.
class Waiter : public Component {
public:
    // Only a reference is kept, so the journal has to outlive the component.
    explicit Waiter(Journal& journal) : journal_(journal) {}

    // The note is taken by value because a coroutine copies its parameters into its own frame. A
    // reference to the caller's temporary would dangle once the task resumes after the wait.
    Task waitThenNote(double seconds, std::string note) {
        journal_.push_back("begin " + note);
        co_await wait(seconds);
        journal_.push_back(note);
    }
    Task realtimeThenNote(double seconds) {
        co_await waitRealtime(seconds);
        journal_.push_back("real");
    }
    Task everyFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The note is written before the wait, so the first comes while the task is being
            // started, and the last wait is followed by nothing but the end of the loop.
            journal_.push_back("frame " + std::to_string(time().frameCount()));
            co_await nextFrame();
        }
    }
    Task awaitReply(Pending<std::string> reply) {
        journal_.push_back("sent");
        std::string body = co_await reply;
        journal_.push_back("reply " + body + " in frame " + std::to_string(time().frameCount()));
    }
    Task step(std::string name) {
        co_await nextFrame();
        journal_.push_back("step " + name);
    }
    Task chain() {
        // Awaiting a step holds the chain until that step has finished, so "two" does not begin
        // before "one" is noted.
        co_await step("one");
        co_await step("two");
        journal_.push_back("chain done");
    }
    Task failing() {
        co_await nextFrame();
        // Throwing after a wait makes the exception leave a resumed task inside a frame, not the
        // call that started it.
        throw std::runtime_error("no data");
    }
    Task stopsItself() {
        journal_.push_back("before stop");
        // The stop does not cut off the running code. The task goes on to its next wait and is
        // never resumed from there.
        stopAllTasks();
        co_await nextFrame();
        journal_.push_back("after stop");  // never
    }

private:
    Journal& journal_;
};

class TaskTest : public ::testing::Test {
protected:
    TaskTest() : engine(core_test::headless()) {
        // The builder stores the ref, so loading "run" again points waiterRef at the new
        // component.
        engine.scenes().add("run", [this](Scene& s) { waiterRef = s.createObject("player").addComponent<Waiter>(journal); });
        engine.scenes().add("start", [](Scene& s) { s.createObject("hub"); });
        engine.scenes().load("run");
    }
    // The dereference is checked: once the player's scene has ended this throws, so a test has to
    // load "run" again before using it.
    Waiter& waiter() { return *waiterRef; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
    // Declared before the engine so that it is destroyed later, since the waiter holds a reference
    // to it.
    Journal journal;
    Engine engine;
    platform::Ref<Waiter> waiterRef;
};

TEST_F(TaskTest, ATaskRunsAtOnceToItsFirstWait) {
    waiter().startTask(waiter().waitThenNote(1.0, "done"));
    // No frame has run yet, so this entry was written inside startTask.
    EXPECT_EQ(journal, (Journal{"begin done"}));
    EXPECT_EQ(engine.tasks().count(), 1U);
}

TEST_F(TaskTest, AWaitOfThreeSecondsDoesNotAdvanceWhilePaused) {
    waiter().startTask(waiter().waitThenNote(3.0, "after 3 s"));
    frames(90);  // 1.5 s
    engine.time().setTimeScale(0.0);
    frames(600);  // 10 s of real time, none of game time
    EXPECT_EQ(journal.size(), 1U) << "paused: the wait stands still";
    engine.time().setTimeScale(1.0);
    // Frames last 1/60 s, so 90 before the pause and 89 after it make 179 frames, or about 2.98 s,
    // still short of three.
    frames(89);
    EXPECT_EQ(journal.size(), 1U);
    frames(1);  // 180 frames of game time = 3 s
    EXPECT_EQ(journal.back(), "after 3 s");
    EXPECT_EQ(engine.tasks().count(), 0U);
}

TEST_F(TaskTest, AWaitingTaskIsDroppedNeverResumedWhenItsSceneUnloads) {
    waiter().startTask(waiter().waitThenNote(3.0, "resumed"));
    frames(60);
    engine.scenes().load("start");
    // The task is dropped during the load itself, before another frame. The 600 frames below, 10
    // s, run well past the wait to show that nothing was left to resume.
    EXPECT_EQ(engine.tasks().count(), 0U);
    frames(600);
    EXPECT_EQ(journal, (Journal{"begin resumed"}));
}

TEST_F(TaskTest, RealtimeWaitsRunOnWhilePaused) {
    waiter().startTask(waiter().realtimeThenNote(0.5));
    engine.time().setTimeScale(0.0);
    // 29 frames are about 0.48 s of real time and the thirtieth reaches 0.5 s, although the game
    // clock has stood still throughout.
    frames(29);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (Journal{"real"}));
}

TEST_F(TaskTest, NextFrameResumesOncePerFrameEvenWhilePaused) {
    engine.time().setTimeScale(0.0);
    waiter().startTask(waiter().everyFrame(3));
    frames(3);
    // "frame 0" is noted while the task starts and the next two in frames 1 and 2. The third frame
    // only lets the loop end.
    EXPECT_EQ(journal, (Journal{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(TaskTest, APendingResumesItsTaskWhenCompleted) {
    Completer<std::string> reply;
    waiter().startTask(waiter().awaitReply(reply.pending()));
    frames(3);
    EXPECT_EQ(journal, (Journal{"sent"}));
    reply.complete("{\"Score\":5}");
    reply.complete("second answer is ignored");
    frames(1);
    // The reply is completed between frames, after frame 3, and its task resumes in frame 4, not
    // inside complete(). The second answer leaves the first value untouched.
    EXPECT_EQ(journal, (Journal{"sent", "reply {\"Score\":5} in frame 4"}));
}

// Completes a pending in the hook that runs just before the tasks, as the HTTP client does.
class FakeHttp : public platform::EngineModule {
public:
    void beforeTasks(Engine&) override {
        // The hook runs in every frame, so the completed check keeps the reply from being given
        // again.
        if (armed && !completer.completed()) completer.complete("pong");
    }
    Completer<std::string> completer;
    bool armed = false;
};

TEST_F(TaskTest, AReplyPolledBeforeTheTasksResumesInTheSameFrame) {
    FakeHttp http;
    engine.addModule(http);
    waiter().startTask(waiter().awaitReply(http.completer.pending()));
    frames(2);
    http.armed = true;
    frames(1);
    // The first two frames pass unarmed. In the third the hook completes the reply before the
    // tasks run, so no frame is lost, unlike a reply that arrives between frames.
    EXPECT_EQ(journal.back(), "reply pong in frame 3");
    // The module is a local that dies before the fixture's engine, so it is removed while both
    // still exist.
    engine.removeModule(http);
}

TEST_F(TaskTest, AReplyForADroppedTaskIsIgnored) {
    Completer<std::string> reply;
    waiter().startTask(waiter().awaitReply(reply.pending()));
    engine.scenes().load("start");
    reply.complete("late");  // the task's frame is gone; only the shared state hears it
    frames(2);
    EXPECT_EQ(journal, (Journal{"sent"}));
    EXPECT_TRUE(reply.completed());
}

TEST_F(TaskTest, StopByHandleAndStopAll) {
    TaskHandle first = waiter().startTask(waiter().waitThenNote(0.1, "first"));
    waiter().startTask(waiter().waitThenNote(0.1, "second"));
    waiter().startTask(waiter().waitThenNote(0.1, "third"));
    EXPECT_TRUE(engine.tasks().running(first));
    EXPECT_TRUE(waiter().stopTask(first));
    EXPECT_FALSE(engine.tasks().running(first));
    // A second stop of the same handle finds nothing to stop and returns false, so stopping twice
    // does no harm.
    EXPECT_FALSE(waiter().stopTask(first));
    frames(10);
    EXPECT_EQ(core_test::only(journal, "begin").size(), 3U);
    // Ten frames are about 0.17 s, enough for the 0.1 s waits. The two remaining tasks wait
    // equally long and finish in the order they were started, so "third" comes last.
    EXPECT_EQ(journal.back(), "third");
    // The filter also matches "begin first", so one entry means that the note after the wait was
    // never written.
    EXPECT_EQ(core_test::only(journal, "first").size(), 1U) << "only its begin";

    waiter().startTask(waiter().waitThenNote(0.1, "fourth"));
    waiter().stopAllTasks();
    frames(10);
    EXPECT_EQ(journal.back(), "begin fourth");
}

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsWait) {
    waiter().startTask(waiter().stopsItself());
    frames(3);
    EXPECT_EQ(journal, (Journal{"before stop"}));
    EXPECT_EQ(engine.tasks().count(), 0U);
}

TEST_F(TaskTest, TasksEndWithTheirComponentAndWhenTheirObjectIsHidden) {
    waiter().startTask(waiter().waitThenNote(0.1, "destroyed"));
    // Only the component is destroyed here, not its object, and that is enough to end its task.
    engine.activeScene()->destroy(waiter());
    frames(20);
    EXPECT_EQ(journal, (Journal{"begin destroyed"}));

    // The first waiter no longer exists, so the scene is loaded again to get a fresh one through
    // waiterRef.
    engine.scenes().load("run");
    waiter().startTask(waiter().waitThenNote(0.1, "hidden"));
    waiter().gameObject().setActive(false);
    // Hiding the object ends its tasks at once, with no frame in between.
    EXPECT_EQ(engine.tasks().count(), 0U);
    waiter().gameObject().setActive(true);
    frames(20);
    EXPECT_EQ(journal.back(), "begin hidden") << "showing the object again does not bring the task back";
}

TEST_F(TaskTest, AHiddenObjectCannotStartTasks) {
    waiter().gameObject().setActive(false);
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    TaskHandle h = waiter().startTask(waiter().waitThenNote(0.1, "never"));
    platform::log::setStderrEnabled(true);
    EXPECT_FALSE(h);
    // The coroutine writes "begin never" before its first wait, so an empty journal shows that its
    // body was never entered: creating a Task does not run it.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(capture.contains("not started"));
}

TEST_F(TaskTest, AwaitingATaskRunsItAsAStep) {
    waiter().startTask(waiter().chain());
    frames(1);
    // The first step begins while the chain starts and finishes in this frame. The chain then goes
    // straight into the second step, whose wait ends one frame later, so two steps take two
    // frames.
    EXPECT_EQ(journal, (Journal{"step one"}));
    frames(1);
    EXPECT_EQ(journal, (Journal{"step one", "step two", "chain done"}));
    EXPECT_EQ(engine.tasks().count(), 0U);
}

TEST_F(TaskTest, ATaskThatThrowsIsLoggedAndEnds) {
    const test_support::ExpectLoggedError expect("task failed: no data");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    waiter().startTask(waiter().failing());
    frames(2);
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("task failed: no data"));
    // The failed task is removed as well as logged, so the second frame has nothing left to
    // resume.
    EXPECT_EQ(engine.tasks().count(), 0U);
}

TEST_F(TaskTest, WaitUntilChecksFromTheNextFrame) {
    // The flag is true from the start, so any delay comes from the wait itself and not from the
    // condition.
    bool flag = true;
    class Poller : public Component {
    public:
        Task poll(bool* f, Journal* j) {
            // The lambda copies the pointer, not the flag, so each check reads the current value.
            // The flag is a local of the test and has to stay alive while the task waits.
            co_await waitUntil([f] { return *f; });
            j->push_back("frame " + std::to_string(time().frameCount()));
        }
    };
    auto& poller = waiter().gameObject().addComponent<Poller>();
    poller.startTask(poller.poll(&flag, &journal));
    EXPECT_TRUE(journal.empty()) << "a condition that holds already still waits for the next frame";
    frames(1);
    EXPECT_EQ(journal, (Journal{"frame 1"}));
}

}  // namespace
