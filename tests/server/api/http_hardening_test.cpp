// The real runner-server against what an attacker sends on the wire: requests
// that two parties could read in two ways, garbage instead of HTTP, and heads
// and bodies dripped in slowly to hold connections. Every case runs over
// loopback against the server binary as a child process.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "server_test_support.h"
#include "support/server_process.h"

namespace api_test {
namespace {

using namespace std::chrono_literals;
using test_support::ServerProcess;
using Clock = std::chrono::steady_clock;

int countOf(const std::string& text, std::string_view fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

class HttpHardening : public ::testing::Test {
protected:
    void start(std::vector<std::string> arguments = {}) {
        database = std::make_unique<TestDatabase>("sqlite");
        server = std::make_unique<ServerProcess>(database->address(), std::move(arguments));
        ASSERT_TRUE(server->running()) << server->log();
    }
    std::size_t storedSuggestions() const {
        const auto listed = server->admin({"suggestions", "list"});
        return static_cast<std::size_t>(countOf(listed.output, "\n"));
    }
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
};

// What a request that must be refused gets: one plain-text 400-class answer,
// and then the connection closes, with nothing of the request run as another.
struct Refusal {
    const char* what;
    std::string bytes;
    int status;
};

TEST_F(HttpHardening, AmbiguousOrMalformedRequestsAreRefusedOnceAndTheConnectionCloses) {
    start();
    // The tail of the body that a server reading only the first Content-Length
    // would run as a second request.
    const std::string smuggled = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string suggestion = "suggestionTxt=hello";
    const std::string body = suggestion + smuggled;
    const std::vector<Refusal> cases = {
        {"two Content-Length fields",
         "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(suggestion.size()) +
             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
         400},
        {"two equal Content-Length fields",
         "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 19\r\nContent-Length: 19\r\n\r\n" +
             suggestion,
         400},
        {"a Content-Length list", "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 19, 19\r\n\r\n" + suggestion, 400},
        {"a letter in Content-Length", "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\n" + suggestion, 400},
        {"a negative Content-Length", "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: -19\r\n\r\n" + suggestion, 400},
        {"an empty Content-Length", "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: \r\n\r\n" + suggestion, 400},
        {"an overflowing Content-Length",
         "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999999\r\n\r\n" + suggestion,
         400},
        {"Transfer-Encoding beside Content-Length",
         "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 24\r\nTransfer-Encoding: chunked\r\n\r\n"
         "13\r\nsuggestionTxt=hello\r\n0\r\n\r\n",
         400},
        {"an unknown Transfer-Encoding",
         "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
         "13\r\nsuggestionTxt=hello\r\n0\r\n\r\n",
         501},
        {"a folded header field", "GET /healthz HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", 400},
        {"a space before the colon", "GET /healthz HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"a bare line feed", "GET /healthz HTTP/1.1\nHost: x\n\n", 400},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        connection.send(c.bytes);
        const std::optional<RawResponse> response = connection.readResponse(2s);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->field("Connection"), "close");
        EXPECT_TRUE(response->field("Content-Type").starts_with("text/plain")) << response->head;
        EXPECT_EQ(countOf(response->body, "\n"), 1) << response->body;
        EXPECT_TRUE(connection.closedWithin(2s));
        // Nothing follows: no second head, no second answer.
        EXPECT_EQ(connection.received(), "");
    }
    EXPECT_EQ(storedSuggestions(), 0u);
}

TEST_F(HttpHardening, GarbageInsteadOfARequestLineIsAnsweredAtOnce) {
    start();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a TLS client hello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
        {"a word and a line end", "GARBAGE\r\n\r\n"},
        {"a method without target", "GET\r\n"},
        {"a line with a fourth part", "GET / HTTP/1.1 extra\r\n\r\n"},
        {"a long first word without a line end", "HELLOHELLOHELLOHELLOHELLO"},
        {"a control character in the target", std::string("GET /a\x01", 7)},
        {"not HTTP after the target", "GET / SMTP/1.0\r\n\r\n"},
        {"an empty line", "\r\n\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        const auto sent = Clock::now();
        connection.send(bytes);
        // The idle timer is 30 s and the head deadline 5 s: an answer within
        // two seconds can only be the garbage seen for what it is.
        const std::optional<RawResponse> response = connection.readResponse(2s);
        ASSERT_TRUE(response);
        EXPECT_LT(Clock::now() - sent, 2s);
        EXPECT_EQ(response->status, 400);
        EXPECT_TRUE(response->field("Content-Type").starts_with("text/plain"));
        EXPECT_TRUE(connection.closedWithin(2s));
    }
    // Another HTTP version is refused with its own status.
    RawConnection other(server->port());
    other.send("GET /healthz HTTP/2.0\r\n\r\n");
    const std::optional<RawResponse> response = other.readResponse(2s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 505);
}

TEST_F(HttpHardening, WellFormedRequestsStillWorkPipelinedAndChunked) {
    start();
    RawConnection connection(server->port());
    connection.send(
        "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"
        "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 19\r\n\r\nsuggestionTxt=hello"
        "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "d\r\nsuggestionTxt\r\n6\r\n=again\r\n0\r\n\r\n"
        "GET /newsdb.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    for (const int expected : {200, 200, 200, 200}) {
        const std::optional<RawResponse> response = connection.readResponse(5s);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, expected) << response->head << response->body;
    }
    EXPECT_TRUE(connection.closedWithin(2s));
    const auto listed = server->admin({"suggestions", "list"});
    EXPECT_NE(listed.output.find("hello"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("again"), std::string::npos) << listed.output;
}

TEST_F(HttpHardening, ManyPipelinedRequestsInOneWriteAreAllAnswered) {
    start();
    constexpr int count = 2000;
    std::string burst;
    for (int i = 0; i < count; ++i) burst += "GET /nothing" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    RawConnection connection(server->port());
    std::thread sender([&] { connection.send(burst); });
    int answered = 0;
    while (answered < count) {
        const std::optional<RawResponse> response = connection.readResponse(std::chrono::seconds(10));
        if (!response) break;
        EXPECT_EQ(response->status, 404);
        ++answered;
    }
    sender.join();
    EXPECT_EQ(answered, count);
}

// Short deadlines, so that the slow senders below need a second or two.
class SlowSenders : public HttpHardening {
protected:
    void SetUp() override {
        start({"--header-timeout-ms", "800", "--body-timeout-ms", "1500", "--connections-per-address", "24"});
    }
};

TEST_F(SlowSenders, AHeadDrippedInIsCutOffAtItsDeadline) {
    // 60 bytes at one every 50 ms would take 3 s: far past the head's 0.8 s.
    const std::string head = "POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 19\r\n\r\n";
    RawConnection connection(server->port());
    const auto begun = Clock::now();
    std::optional<RawResponse> response;
    for (const char c : head) {
        if (!connection.send(std::string_view(&c, 1))) break;
        if ((response = connection.readResponse(50ms))) break;
    }
    if (!response) response = connection.readResponse(2s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 408);
    EXPECT_TRUE(connection.closedWithin(2s));
    // The timer ran from the first byte and did not restart with each one.
    EXPECT_LT(Clock::now() - begun, 2500ms);
}

TEST_F(SlowSenders, ABodyDrippedInIsCutOffAtItsDeadline) {
    RawConnection connection(server->port());
    connection.send("POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 200\r\n\r\nsuggestionTxt=");
    const auto begun = Clock::now();
    std::optional<RawResponse> response;
    for (int i = 0; i < 100 && !response; ++i) {
        if (!connection.send("a")) break;
        response = connection.readResponse(50ms);
    }
    if (!response) response = connection.readResponse(3s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 408);
    EXPECT_LT(Clock::now() - begun, 4s);
    EXPECT_TRUE(connection.closedWithin(2s));
    EXPECT_EQ(storedSuggestions(), 0u);
}

TEST_F(SlowSenders, ManySlowConnectionsDoNotStopTheHealthCheck) {
    // The probe's attack, bounded: connections that each send one byte now and
    // then. They hold a slot only until their head's deadline, and one address
    // holds at most its cap of connections.
    constexpr int slow = 30;
    std::vector<std::unique_ptr<RawConnection>> connections;
    int refusedAtOnce = 0;
    for (int i = 0; i < slow; ++i) {
        auto connection = std::make_unique<RawConnection>(server->port());
        connection->send("P");
        connections.push_back(std::move(connection));
    }
    for (int round = 0; round < 10; ++round) {
        for (auto& connection : connections) connection->send("O");
        std::this_thread::sleep_for(100ms);
        if (round != 3) continue;
        // Meanwhile, with every slot of the address taken, a client from another
        // address is served at once.
        RawConnection probe(server->port(), "127.0.0.2");
        ASSERT_TRUE(probe.connected());
        probe.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        // Well inside the slow connections' deadline: they hold up nothing.
        const std::optional<RawResponse> health = probe.readResponse(1s);
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 200);
    }
    // Past the head's deadline every one of them has been answered and closed:
    // 408 for those that got in, 429 for those over the address's cap.
    for (auto& connection : connections) {
        const std::optional<RawResponse> response = connection->readResponse(2s);
        ASSERT_TRUE(response);
        EXPECT_TRUE(response->status == 408 || response->status == 429) << response->status;
        refusedAtOnce += response->status == 429 ? 1 : 0;
        EXPECT_TRUE(connection->closedWithin(2s));
    }
    EXPECT_EQ(refusedAtOnce, slow - 24);
}

TEST_F(SlowSenders, OneAddressHoldsAtMostItsCapOfConnections) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 24; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port()));
        // Each one is in use: a full request answered on it.
        held.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::optional<RawResponse> answered = held.back()->readResponse(2s);
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->status, 200);
    }
    RawConnection over(server->port());
    over.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::optional<RawResponse> refused = over.readResponse(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_TRUE(over.closedWithin(2s));
    // A slot freed is a slot to be had again.
    held.pop_back();
    std::optional<RawResponse> again;
    for (int attempt = 0; attempt < 50 && !(again && again->status == 200); ++attempt) {
        RawConnection next(server->port());
        next.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        again = next.readResponse(2s);
        if (!again || again->status != 200) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

TEST_F(HttpHardening, ASixteenKibibyteBodyAtTwoKilobytesASecondGetsThrough) {
    // The default deadlines: a player on a slow phone network.
    start();
    // A suggestion of 4,096 bytes of "é" (percent-encoded: 12 KiB) and a field
    // the route does not read, to make up 16 KiB.
    std::string text = "suggestionTxt=";
    for (int i = 0; i < 2048; ++i) text += "%C3%A9";
    text += "&a=";
    const std::string body = text + std::string(16 * 1024 - text.size(), 'p');
    RawConnection connection(server->port());
    connection.send("POST /usersuggestiondb.php HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n");
    // 2,000 bytes a second in tenths of a second; nothing comes back (no 408)
    // before the last of them.
    for (std::size_t at = 0; at < body.size(); at += 200) {
        ASSERT_FALSE(connection.readResponse(std::chrono::milliseconds(at == 0 ? 0 : 100)))
            << "answered after " << at << " bytes of the body";
        ASSERT_TRUE(connection.send(std::string_view(body).substr(at, 200)));
    }
    const std::optional<RawResponse> response = connection.readResponse(5s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200) << response->body;
    EXPECT_EQ(storedSuggestions(), 1u);
}

}  // namespace
}  // namespace api_test
