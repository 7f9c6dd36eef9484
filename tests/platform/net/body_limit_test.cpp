/*
 * Checks the limit on reply size in HttpClient at the exact byte where it takes effect. The
 * fixture runs a local server that answers with as many bytes as the path asks for, and fetch
 * sends one request through a client with the limit set and polls until the callback has stored
 * the reply. Each size is asked for with and without an announced length, as the limit has to hold
 * when the size is known beforehand and when it shows only as data arrives.
 */
#include "platform/net/http_client.h"

#include "platform/net/loopback_server.h"
#include "platform/net/poll_until.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

// The expected error text spells this number out, so the two must change together.
constexpr std::size_t limit = 1024;

class BodyLimitTest : public ::testing::Test {
protected:
    BodyLimitTest() {
        // /sized/N answers N bytes with a Content-Length; /streamed/N sends them
        // in chunks without announcing the length.
        server.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server.routes().Get(R"(/streamed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            // total is captured by value because the server calls this provider after the handler
            // has returned. For 1024 bytes it sends chunks of 300, 300, 300 and 124.
            res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<std::size_t>(300, total - offset), 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.start();
    }

    HttpResponse fetch(const std::string& path) {
        HttpClient client(HttpClient::Settings{std::chrono::milliseconds(10'000), std::chrono::milliseconds(30'000),
                                               limit});
        HttpRequest request;
        request.url = server.url(path);
        std::optional<HttpResponse> answer;
        client.send(request, [&answer](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(nettest::pollUntil(client, [&] { return answer.has_value(); }));
        // If no reply came, the check above has already failed; an empty response is returned so
        // that the optional is not read without a value.
        return answer.value_or(HttpResponse{});
    }

    nettest::LoopbackServer server;
};

TEST_F(BodyLimitTest, BodyOverTheCapIsANetworkErrorAndIsDropped) {
    struct Case {
        std::string path;
        bool tooLarge;
    };
    const std::string atLimit = std::to_string(limit);
    const std::string overLimit = std::to_string(limit + 1);
    for (const Case& c : {Case{"sized/" + atLimit, false}, Case{"sized/" + overLimit, true},
                          Case{"sized/100000", true}, Case{"streamed/" + atLimit, false},
                          Case{"streamed/" + overLimit, true}, Case{"streamed/100000", true}}) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = fetch(c.path);
        EXPECT_TRUE(r.done);
        // The limit is inclusive: 1024 bytes pass and 1025 do not.
        EXPECT_EQ(r.networkError, c.tooLarge) << r.error;
        if (c.tooLarge) {
            EXPECT_NE(r.error.find("larger than 1024 bytes"), std::string::npos) << r.error;
            // Nothing of an oversized reply is handed on, not even the bytes that arrived before
            // the limit was passed.
            EXPECT_EQ(r.body, "");
        } else {
            EXPECT_EQ(r.body.size(), limit);
        }
    }
}

}  // namespace
