/*
 * Runs coroutine tasks that await HTTP replies from a real server on a loopback port. A test
 * starts a task on the scheduler, then turns a hand-made frame loop until a condition holds. Each
 * turn polls the client first and resumes ready tasks second, so a reply taken in by the poll can
 * wake its task in the same turn. The tasks report by appending to a vector that the test owns and
 * compares whole, so a missing, doubled or misplaced step shows.
 */
#include "platform/net/http_task.h"

#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"
#include "platform/net/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

HttpRequest getRequest(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

// `client` and `seen` are used again after the wait, so both must outlive the task. The request is
// passed by value and lives in the coroutine's own frame.
platform::Task fetchInto(HttpClient& client, HttpRequest request, std::vector<std::string>& seen) {
    seen.push_back("sent");
    const HttpResponse reply = co_await platform::net::send(client, std::move(request));
    seen.push_back("reply " + std::to_string(reply.status) + " " + reply.body);
}

// The addresses are taken by value because `second` is read only after the first reply, long after
// the caller's temporaries are gone.
platform::Task fetchTwice(HttpClient& client, std::string first, std::string second, std::vector<std::string>& seen) {
    const HttpResponse a = co_await platform::net::send(client, getRequest(first));
    seen.push_back(a.body);
    const HttpResponse b = co_await platform::net::send(client, getRequest(second));
    seen.push_back(std::to_string(b.status) + (b.httpError ? " httpError" : ""));
}

class HttpTaskTest : public ::testing::Test {
protected:
    HttpTaskTest() {
        server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("sorry", "text/plain");
        });
        server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate.pass();
            res.set_content("late", "text/plain");
        });
        server.start();
    }
    // Runs before any member is destroyed. The server's destructor joins its thread, which would
    // otherwise wait for a handler still held at the gate, up to the gate's 20 second limit.
    ~HttpTaskTest() override { gate.open(); }

    // The frame loop's order: poll the client, then the task phase.
    template <class Condition>
    bool runFramesUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client.waitForActivity(std::chrono::milliseconds(20));
            time.beginFrame(1.0 / 60.0);
            client.poll();
            scheduler.resumeReady();
        }
        return true;
    }

    // Declared before the server so that it is destroyed after it: a handler may use the gate
    // until the server's thread has ended.
    nettest::Gate gate;
    nettest::LoopbackServer server;
    platform::Time time;
    platform::TaskScheduler scheduler{time};
    HttpClient client;
};

TEST_F(HttpTaskTest, TaskResumesWithTheReply) {
    std::vector<std::string> seen;
    const platform::TaskHandle task = scheduler.start(nullptr, fetchInto(client, getRequest(server.url("ok")), seen));
    EXPECT_EQ(seen, std::vector<std::string>{"sent"});  // runs at once up to its wait
    ASSERT_TRUE(runFramesUntil([&] { return !scheduler.running(task); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"sent", "reply 200 hello"}));
}

TEST_F(HttpTaskTest, TaskAwaitsRequestsOneAfterAnother) {
    std::vector<std::string> seen;
    const platform::TaskHandle task =
        scheduler.start(nullptr, fetchTwice(client, server.url("ok"), server.url("broken"), seen));
    ASSERT_TRUE(runFramesUntil([&] { return !scheduler.running(task); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "500 httpError"}));
}

TEST_F(HttpTaskTest, ReplyForADroppedTaskIsIgnored) {
    std::vector<std::string> seen;
    const platform::TaskHandle task = scheduler.start(nullptr, fetchInto(client, getRequest(server.url("slow")), seen));
    ASSERT_TRUE(runFramesUntil([&] { return gate.arrived() == 1; }));
    EXPECT_TRUE(scheduler.stop(task));  // its component went away
    gate.open();
    // The reply arrives after its task was stopped. Once nothing is in flight, one more resume
    // phase runs, so a wake-up left over for the dropped task would add its line to `seen` before
    // the check.
    ASSERT_TRUE(runFramesUntil([&] { return client.inFlight() == 0; }));
    time.beginFrame(1.0 / 60.0);
    scheduler.resumeReady();
    EXPECT_EQ(seen, std::vector<std::string>{"sent"});
    EXPECT_EQ(scheduler.count(), 0u);
}

}  // namespace
