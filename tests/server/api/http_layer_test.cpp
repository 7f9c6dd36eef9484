// The HTTP transport on its own: persistent connections, answers from another
// thread, graceful stop, the request log line.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "server/core/log.h"
#include "server/http/http_server.h"
#include "server/http/listen_address.h"
#include "raw_connection.h"
#include "server_test_support.h"

namespace api_test {
namespace {

using server::http::Request;
using server::http::Response;

// Answers "/slow" from a thread of its own after a pause, "/never" not at all,
// "/hold" on the network thread once `release` is set (holding that thread, as
// a route that reads the database does), and everything else at once with the
// request's method, path and body.
class ScriptedHandler : public server::http::Handler {
public:
    // Each "/slow" request copies this pause into its thread. It is long enough for a test that
    // polls inFlight() every 2 ms to catch the request under way, and far shorter than the 5 s one
    // test gives stop().
    std::chrono::milliseconds slowPause{300};
    std::promise<void> release;
    // Members are initialised in the order they are declared, so this has to stay below the
    // promise it is taken from. Being shared, it lets more than one "/hold" wait on the same
    // release, while the promise itself can be set just once per handler.
    std::shared_future<void> released = release.get_future().share();
    // A std::thread destroyed while still joinable ends the process. No lock is taken here, so no
    // handle() call may be running any more; the fixture sees to that by destroying the server
    // first.
    ~ScriptedHandler() override {
        for (std::thread& t : threads_) t.join();
    }
    void handle(const Request& request, server::http::Reply reply) override {
        if (request.path == "/hold") {
            // Every other connection on the same loop waits here too, until a test sets the
            // promise. A test that sends "/hold" has to release it before the server is stopped or
            // destroyed.
            released.wait();
            reply(server::http::textResponse(200, "held"));
            return;
        }
        if (request.path == "/slow") {
            // The server runs two network threads, so two calls can reach the vector at the same
            // time.
            const std::lock_guard lock(mutex_);
            // The reply is captured by copy because handle() has returned, and its parameter is
            // gone, long before the thread answers.
            threads_.emplace_back([reply, pause = slowPause] {
                std::this_thread::sleep_for(pause);
                reply(server::http::textResponse(200, "slow done"));
            });
            return;
        }
        if (request.path == "/never") {
            const std::lock_guard lock(mutex_);
            // The stored copy is never called, so an answer to this request can come only from the
            // server itself.
            kept_.push_back(reply);
            return;
        }
        // With no body the text still ends in a space: a GET of "/echo" gives "GET /echo ".
        reply(server::http::textResponse(200, request.method + " " + request.path + " " + request.body));
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<server::http::Reply> kept_;
};

class HttpLayer : public ::testing::Test {
protected:
    void SetUp() override {
        server::log::setStderrEnabled(false);
        server::http::Settings settings;
        // The test that holds one loop while the other serves needs at least two.
        settings.threads = 2;
        // The handler is declared above the server, so it is destroyed after it and outlives the
        // loops that call it.
        http = std::make_unique<server::http::HttpServer>(settings, handler);
        ASSERT_TRUE(http->start());
        base = "http://127.0.0.1:" + std::to_string(http->port());
    }
    ScriptedHandler handler;
    std::unique_ptr<server::http::HttpServer> http;
    std::string base;
};

TEST_F(HttpLayer, KeepsConnectionsAlive) {
    Client client(base);
    EXPECT_EQ(client.postBody("echo", "a=1").body, "POST /echo a=1");
    EXPECT_EQ(client.lastConnects(), 1);
    // The first request had to connect, hence 1 above; the 20 that follow must find that
    // connection still open, hence 0.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(client.get("echo").status, 200);
        EXPECT_EQ(client.lastConnects(), 0) << "request " << i << " opened a new connection";
    }
}

TEST_F(HttpLayer, AnAnswerFromAnotherThreadArrives) {
    Client client(base);
    const api_test::Reply reply = client.get("slow");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "slow done");
    // The network threads went on serving meanwhile.
    EXPECT_EQ(client.get("echo").status, 200);
}

TEST_F(HttpLayer, StopLetsRequestsUnderWayFinishAndTakesNoNewOnes) {
    auto pending = std::async(std::launch::async, [this] {
        Client client(base);
        return client.get("slow");
    });
    while (http->inFlight() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Polling inFlight() first makes sure the request has been taken in; a stop that came earlier
    // would turn it away like the late client below.
    http->stop(std::chrono::seconds(5));
    const api_test::Reply reply = pending.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "slow done");
    Client late(base);
    // Status 0 means that no HTTP answer came at all, as opposed to a refusal such as 503.
    EXPECT_EQ(late.get("echo").status, 0);
}

TEST_F(HttpLayer, StopAnswersWhatNeverGetsAnAnswer) {
    auto pending = std::async(std::launch::async, [this] {
        Client client(base);
        return client.get("never");
    });
    while (http->inFlight() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The whole 100 ms pass, since nothing will call the kept reply; then the server answers in
    // the handler's place.
    http->stop(std::chrono::milliseconds(100));
    EXPECT_EQ(pending.get().status, 503);
}

TEST_F(HttpLayer, ManyClientsAtOnceAreAllServed) {
    constexpr int clients = 16;
    constexpr int requests = 25;
    std::vector<std::future<int>> results;
    for (int c = 0; c < clients; ++c) {
        results.push_back(std::async(std::launch::async, [this, c] {
            Client client(base);
            int ok = 0;
            for (int i = 0; i < requests; ++i) {
                // The body is different for each of the 400 requests, so an answer delivered to
                // the wrong client or out of turn fails the comparison.
                const std::string body = "c=" + std::to_string(c) + "&i=" + std::to_string(i);
                if (client.postBody(i % 2 ? "slowish" : "echo", body).body.ends_with(body)) ++ok;
            }
            return ok;
        }));
    }
    for (auto& result : results) EXPECT_EQ(result.get(), requests);
}

TEST_F(HttpLayer, ConnectionsOpenedTogetherGoToDifferentLoops) {
    // Opened in one burst, as a client's pool opens them: were both served by
    // one loop, the held request would keep the other waiting.
    RawConnection first(http->port());
    RawConnection second(http->port());
    ASSERT_TRUE(first.connected() && second.connected());
    // A full exchange on each connection proves that both are accepted and settled on a loop
    // before either loop is held.
    for (RawConnection* connection : {&first, &second}) {
        ASSERT_TRUE(connection->send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_TRUE(connection->readResponse(std::chrono::seconds(5)));
    }
    ASSERT_TRUE(first.send("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(second.send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n"));
    const std::optional<RawResponse> other = second.readResponse(std::chrono::seconds(5));
    // The release comes before the assertion on the answer: a failed ASSERT returns from the test,
    // and a loop still held would then block the teardown.
    handler.release.set_value();
    ASSERT_TRUE(other) << "the second connection waited for the first one's loop";
    EXPECT_EQ(other->body, "GET /echo ");
    const std::optional<RawResponse> held = first.readResponse(std::chrono::seconds(5));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->body, "held");
}

TEST_F(HttpLayer, LogsOneLinePerRequestWithoutWhatWasSent) {
    const server::log::Capture capture;
    Client client(base);
    client.postBody("userlogdb.php", "name=runner1&ps=secret12");
    // The path decodes to one with a line feed followed by what looks like the end of a log line.
    // Written as it is, it would make a third line; the log has to show it as the four characters
    // \x0A.
    EXPECT_EQ(client.get("a%0Aforged%20200%200.01ms").status, 200);
    // Stopping first means no request is still being served when the lines are counted.
    http->stop();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("POST /userlogdb.php 200 ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("ms")) << lines[0];
    EXPECT_EQ(lines[0].find("secret12"), std::string::npos);
    EXPECT_EQ(lines[1].find('\n'), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\\x0A"), std::string::npos) << lines[1];
}

TEST(ListenAddress, ParsesLiteralsAndPorts) {
    using server::http::parseListenAddress;
    const auto v4 = parseListenAddress("127.0.0.1:8765");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->host, "127.0.0.1");
    EXPECT_EQ(v4->port, 8765);
    const auto v6 = parseListenAddress("[::1]:80");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "::1");
    // In order: no port, a name where a literal is needed, IPv6 without brackets, a port one above
    // the largest (65535), an empty port, brackets round an IPv4 address, and a letter after the
    // digits.
    for (const char* bad : {"127.0.0.1", "localhost:80", "::1:80", "1.2.3.4:65536", "1.2.3.4:", "[1.2.3.4]:80",
                            "1.2.3.4:8x"}) {
        EXPECT_FALSE(parseListenAddress(bad)) << bad;
    }
    EXPECT_TRUE(server::http::isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(server::http::isLoopbackHost("::1"));
    // This address stands for all interfaces, so a server listening on it can be reached from
    // outside.
    EXPECT_FALSE(server::http::isLoopbackHost("0.0.0.0"));
}

}  // namespace
}  // namespace api_test
