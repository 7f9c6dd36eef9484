/*
 * Exercises HttpClient against a local server: replies, statuses, redirects, failures, cancelling
 * and clients destroyed with work in flight. A request starts with send, and its callback runs
 * from poll on the test's own thread, so a test must keep polling to see an answer. Replies from
 * the slow route wait at a gate which the test opens, and this fixes the order of events without
 * sleeps. The tests tell two failures apart: a network error means no usable reply, while an HTTP
 * error is a complete reply with a status of 400 or more.
 */
#include "platform/net/http_client.h"

#include "platform/net/loopback_server.h"
#include "platform/net/poll_until.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;
using nettest::pollUntil;

// Leaves the method at its default, which the server's GET routes answer.
HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.routes().Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.status = 200;
        });
        server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body " + std::string(req.matches[1]), "text/plain");
        });
        server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the server's thread here until the gate opens. The gate also counts arrivals,
            // so a test can wait until a request has really reached the server.
            slowGate.pass();
            res.set_content("slow", "text/plain");
        });
        server.routes().Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server.routes().Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect that leaves the web, to show that the client checks the target of a
            // redirect and not just the first address.
            res.set_redirect("file:///etc/passwd");
        });
        server.start();
    }
    // Lets every held handler go before the server stops.
    ~HttpClientTest() override { slowGate.open(); }

    // Sends and polls until the answer arrives.
    HttpResponse fetch(HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> answer;
        // The callback copies the response out, so the result outlives the call that delivered it.
        client.send(std::move(request), [&answer](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(pollUntil(client, [&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }

    // Declared before the server and so destroyed after it: a handler still running while the
    // server stops can use the gate.
    nettest::Gate slowGate;
    nettest::LoopbackServer server;
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
    HttpClient client;
    const HttpResponse r = fetch(client, get(server.url("ok")));
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.networkError);
    EXPECT_FALSE(r.httpError);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "hello");
    // A delivered request no longer counts as in flight.
    EXPECT_EQ(client.inFlight(), 0u);
}

// A reply without a body must not be mistaken for one that failed to arrive.
TEST_F(HttpClientTest, EmptyBodyIsAPlainSuccess) {
    HttpClient client;
    const HttpResponse r = fetch(client, get(server.url("empty")));
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.networkError);
    EXPECT_FALSE(r.httpError);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, StatusFromFourHundredIsAnHttpErrorWithTheBodyKept) {
    struct Case {
        int status;
        bool httpError;
    };
    // 399 and 400 sit on the two sides of the boundary. A status of 399 without a new location is
    // not followed and counts as a success.
    for (const Case c : {Case{200, false}, Case{204, false}, Case{399, false}, Case{400, true}, Case{404, true},
                         Case{500, true}, Case{503, true}}) {
        SCOPED_TRACE(c.status);
        HttpClient client;
        const HttpResponse r = fetch(client, get(server.url("status/" + std::to_string(c.status))));
        EXPECT_TRUE(r.done);
        EXPECT_FALSE(r.networkError);
        EXPECT_EQ(r.httpError, c.httpError);
        EXPECT_EQ(r.status, c.status);
        if (c.httpError) {
            // For an HTTP error the message names the status and the body is kept, so a caller can
            // still read what the server said.
            EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
            EXPECT_EQ(r.body, "status body " + std::to_string(c.status));
        } else {
            EXPECT_EQ(r.error, "");
        }
    }
}

TEST_F(HttpClientTest, FollowsARedirectToTheWebButNeverToAFile) {
    HttpClient client;
    const HttpResponse followed = fetch(client, get(server.url("redirect")));
    EXPECT_FALSE(followed.networkError);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "hello");

    // The refused redirect ends as a network error with no body, so nothing from the file can
    // reach the caller.
    const HttpResponse refused = fetch(client, get(server.url("redirect-to-file")));
    EXPECT_TRUE(refused.networkError);
    EXPECT_EQ(refused.body, "");
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
    const nettest::RefusingPort closed;
    HttpClient client;
    const HttpResponse r = fetch(client, get("http://127.0.0.1:" + std::to_string(closed.port()) + "/ok"));
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.httpError);
    // The status stays 0 because no reply ever arrived, and that is also why httpError is false.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, AddressesOutsideTheWebAreNetworkErrors) {
    HttpClient client;
    // Even an address that cannot be sent has to answer through the callback; otherwise fetch
    // would poll until it gave up. A caller therefore needs just one path for errors.
    for (const std::string url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(url);
        const HttpResponse r = fetch(client, get(url));
        EXPECT_TRUE(r.done);
        EXPECT_TRUE(r.networkError);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.body, "");
    }
}

TEST_F(HttpClientTest, ReplySlowerThanTheTimeOutIsANetworkError) {
    HttpClient client(HttpClient::Settings{std::chrono::milliseconds(2'000), std::chrono::milliseconds(300)});
    // The gate stays shut during the whole test, so the reply cannot arrive before the 300 ms run
    // out, however fast the machine is.
    const HttpResponse r = fetch(client, get(server.url("slow")));
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.httpError);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, TwoRequestsInFlightFinishInTheOppositeOrder) {
    HttpClient client;
    std::vector<std::string> finished;
    // Sent first but held at the gate, so the second request is certain to finish before it.
    client.send(get(server.url("slow")), [&](const HttpResponse& r) { finished.push_back("slow:" + r.body); });
    client.send(get(server.url("ok")), [&](const HttpResponse& r) { finished.push_back("ok:" + r.body); });
    EXPECT_EQ(client.inFlight(), 2u);

    ASSERT_TRUE(pollUntil(client, [&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<std::string>{"ok:hello"});
    // The slow request is still counted: finishing one request does not disturb the other.
    EXPECT_EQ(client.inFlight(), 1u);

    slowGate.open();
    // Waits for both entries, since the reply needs some time to arrive after the gate has opened.
    ASSERT_TRUE(pollUntil(client, [&] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"ok:hello", "slow:slow"}));
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    HttpClient client;
    bool cancelledRan = false;
    const auto id = client.send(get(server.url("slow")), [&](const HttpResponse&) { cancelledRan = true; });
    // Let the request reach the server, so the cancel drops a live transfer.
    ASSERT_TRUE(pollUntil(client, [&] { return slowGate.arrived() == 1; }));
    client.cancel(id);
    // The cancel takes effect at once, without a poll in between.
    EXPECT_EQ(client.inFlight(), 0u);
    // Lets the handler answer a transfer that is already gone. The fetch that follows polls the
    // same client, which gives the cancelled callback every chance to run if it were still
    // registered.
    slowGate.open();

    const HttpResponse after = fetch(client, get(server.url("ok")));
    EXPECT_EQ(after.body, "hello");
    EXPECT_FALSE(cancelledRan);
    client.cancel(id);  // a second cancel, and one of an unknown id, change nothing
    client.cancel(987654);
}

TEST_F(HttpClientTest, CallbackCancellingTheOtherFinishedRequestDropsIt) {
    HttpClient client;
    int calls = 0;
    // The callbacks capture the ids by reference and read them when they run, which is during a
    // poll and so after both sends have filled them in.
    HttpClient::RequestId first = 0;
    HttpClient::RequestId second = 0;
    // Whichever finishes first cancels the other, whether that one is still on the
    // wire or already finished and waiting for its turn in the same poll.
    first = client.send(get(server.url("ok")), [&](const HttpResponse&) {
        ++calls;
        client.cancel(second);
    });
    second = client.send(get(server.url("ok")), [&](const HttpResponse&) {
        ++calls;
        client.cancel(first);
    });
    // Waits for the count of requests and not for two calls, because the cancelled one never calls
    // back and the wait would run out.
    ASSERT_TRUE(pollUntil(client, [&] { return client.inFlight() == 0; }));
    const HttpResponse after = fetch(client, get(server.url("ok")));
    EXPECT_EQ(after.body, "hello");
    // Exactly one callback ran, whichever reply came first. The fetch before it adds more polls,
    // in which a late second call would have shown up.
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbackMaySendAndCancelItself) {
    HttpClient client;
    HttpClient::RequestId firstId = 0;
    std::vector<std::string> seen;
    // The callback acts on the client that is delivering it, so poll must cope with its list of
    // requests changing while it works through it.
    firstId = client.send(get(server.url("ok")), [&](const HttpResponse& r) {
        seen.push_back("first:" + r.body);
        client.cancel(firstId);  // its own, already being delivered
        client.poll();           // a nested poll does nothing
        client.send(get(server.url("status/500")),
                    [&](const HttpResponse& again) { seen.push_back("second:" + std::to_string(again.status)); });
    });
    // The second request was sent from inside a callback and must be carried on by later polls
    // like any other.
    ASSERT_TRUE(pollUntil(client, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first:hello", "second:500"}));
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
    auto client = std::make_unique<HttpClient>();
    bool otherRan = false;
    bool destroyerRan = false;
    client->send(get(server.url("ok")), [&](const HttpResponse&) {
        destroyerRan = true;
        // Destroys the client while its own poll is still on the call stack, so poll must not
        // touch the client once this callback has returned.
        client.reset();
    });
    // The gate keeps this request on the wire, so it is certain to be unfinished when the client
    // goes.
    client->send(get(server.url("slow")), [&](const HttpResponse&) { otherRan = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The pointer is tested before each round because the last poll may have destroyed the client.
    // The deadline turns a callback that never comes into a failed check instead of an endless
    // loop.
    while (client && std::chrono::steady_clock::now() < deadline) {
        client->waitForActivity(std::chrono::milliseconds(20));
        client->poll();
    }
    EXPECT_TRUE(destroyerRan);
    EXPECT_FALSE(otherRan);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEveryRequest) {
    bool ran = false;
    {
        HttpClient client;
        client.send(get(server.url("slow")), [&](const HttpResponse&) { ran = true; });
        client.send(get(server.url("slow")), [&](const HttpResponse&) { ran = true; });
        // Both slow requests are now held at the server, so the destructor meets live transfers as
        // well as the one sent next, which has not been polled yet.
        ASSERT_TRUE(pollUntil(client, [&] { return slowGate.arrived() == 2; }));
        client.send(get(server.url("ok")), [&](const HttpResponse&) { ran = true; });  // never polled
        EXPECT_EQ(client.inFlight(), 3u);
    }
    // The client is gone by now, so replies released here have no callback left to reach.
    slowGate.open();
    EXPECT_FALSE(ran);  // and the sanitizer sees no handle left behind
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllAnswer) {
    HttpClient client;
    int answered = 0;
    constexpr int count = 8;  // within the test server's smallest thread pool
    for (int i = 0; i < count; ++i) {
        // Counts only replies with the right body. A failed request also leaves the in-flight
        // count, so an empty client alone would not prove that all eight had answered.
        client.send(get(server.url("ok")), [&](const HttpResponse& r) { answered += r.body == "hello" ? 1 : 0; });
    }
    ASSERT_TRUE(pollUntil(client, [&] { return client.inFlight() == 0; }));
    EXPECT_EQ(answered, count);
}

}  // namespace
