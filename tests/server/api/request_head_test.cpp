// The request head reader on its own: what it makes of well-formed heads, and
// that it waits for more only while nothing seen so far is wrong.

#include <gtest/gtest.h>

#include <string>

#include "server/http/request_head.h"

namespace api_test {
namespace {

using server::http::ChunkedBody;
using server::http::HeadResult;
using server::http::parseRequestHead;
using State = HeadResult::State;

TEST(RequestHead, ReadsWhatWellFormedHeadsSay) {
    struct Case {
        std::string head;
        std::string method;
        std::string path;
        std::size_t contentLength;
        bool keepAlive;
        bool expectContinue;
    };
    // The rows come in contrasting pairs. A query is cut off the path and an absolute target loses
    // its scheme and host; %20 and %0A are decoded while the invalid %zz stays as it is. HTTP/1.1
    // keeps the connection unless told to close, HTTP/1.0 does the reverse, and close wins over
    // keep-alive in one list. Expect counts only when a body is announced: 5 bytes give true, 0
    // bytes give false.
    const Case cases[] = {
        {"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/healthz", 0, true, false},
        {"POST /userlogdb.php?x=1 HTTP/1.1\r\ncontent-length: 12\r\n\r\n", "POST", "/userlogdb.php", 12, true, false},
        {"GET /a%20b%0A HTTP/1.1\r\n\r\n", "GET", "/a b\n", 0, true, false},
        {"GET /bad%zz HTTP/1.1\r\n\r\n", "GET", "/bad%zz", 0, true, false},
        {"GET http://game.example.org/newsdb.php HTTP/1.1\r\n\r\n", "GET", "/newsdb.php", 0, true, false},
        {"GET / HTTP/1.1\r\nConnection: keep-alive, close\r\n\r\n", "GET", "/", 0, false, false},
        {"GET / HTTP/1.0\r\n\r\n", "GET", "/", 0, false, false},
        {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", "GET", "/", 0, true, false},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-Continue\r\n\r\n", "POST", "/", 5, true, true},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\nExpect: 100-continue\r\n\r\n", "POST", "/", 0, true, false},
        {"GET / HTTP/1.1\r\nX-Empty:\r\nX-Spaced:   a b  \r\n\r\n", "GET", "/", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        // The extra text stands for the start of a body. The bytes count checked below must stop
        // right after the blank line, or the body would be read from the wrong place.
        const HeadResult result = parseRequestHead(c.head + "next bytes");
        ASSERT_EQ(result.state, State::complete) << result.reason;
        EXPECT_EQ(result.head.method, c.method);
        EXPECT_EQ(result.head.path, c.path);
        EXPECT_EQ(result.head.contentLength, c.contentLength);
        EXPECT_EQ(result.head.keepAlive, c.keepAlive);
        EXPECT_EQ(result.head.expectContinue, c.expectContinue);
        EXPECT_EQ(result.head.bytes, c.head.size()) << "the bytes after the head are the body's";
    }
    const HeadResult fields = parseRequestHead("GET / HTTP/1.1\r\nX-Real-IP: 192.0.2.1\r\nX-Spaced:   a b  \r\n\r\n");
    // Names match in either case, the spaces around a value are dropped but those inside it kept,
    // and an absent field converts to false.
    EXPECT_EQ(fields.head.field("x-real-ip"), "192.0.2.1");
    EXPECT_EQ(fields.head.field("X-SPACED"), "a b");
    EXPECT_FALSE(fields.head.field("Host"));
}

TEST(RequestHead, WaitsOnlyWhileNothingIsWrong) {
    const std::string whole = "POST /userlogdb.php HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\n";
    // Covers each proper prefix, from the empty string to the head that lacks only its final line
    // feed.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(parseRequestHead(whole.substr(0, cut)).state, State::incomplete) << cut;
    }
    // Too large a head: refused as soon as the limit is passed, end or no end.
    server::http::HeadLimits limits;
    // The head below is 16 + 8 + 100 = 124 bytes and has no blank line, so a reader that checked
    // the size only at the end would keep waiting.
    limits.maxBytes = 64;
    const HeadResult large = parseRequestHead("GET / HTTP/1.1\r\nX-Long: " + std::string(100, 'a'), limits);
    EXPECT_EQ(large.state, State::refused);
    EXPECT_EQ(large.status, 431);
    // The byte limit is raised again so that only the count can refuse this head: four fields
    // against three.
    limits.maxBytes = 8192;
    limits.maxFields = 3;
    const HeadResult many = parseRequestHead("GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n", limits);
    EXPECT_EQ(many.status, 431);
}

TEST(ChunkedBodyReader, DecodesAsItArrivesAndRefusesWhatIsWrong) {
    // Two chunks of 5 and 7 bytes make the 12 bytes expected. The extension after the semicolon
    // and the trailer must not reach the body.
    const std::string coded = "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nTrailer: x\r\n\r\nNEXT";
    // Fed one byte at a time, the same body comes out.
    ChunkedBody reader(1024);
    std::string input;
    std::string body;
    ChunkedBody::State state = ChunkedBody::State::more;
    for (const char c : coded) {
        // The same input and body strings are passed on each call, so the reader can pick up
        // wherever the last byte left it.
        input.push_back(c);
        state = reader.take(input, body);
        if (state != ChunkedBody::State::more) break;
    }
    EXPECT_EQ(state, ChunkedBody::State::done);
    EXPECT_EQ(body, "hello, world");
    struct Case {
        std::string coded;
        int status;
    };
    // In order: a size that is no hexadecimal number, chunk data not followed by CRLF, a size of
    // nine digits, 0x401 = 1,025 against a limit of 1,024, and a size line that goes on for 300
    // digits without ending.
    const Case bad[] = {
        {"z\r\nhello\r\n0\r\n\r\n", 400},
        {"5\r\nhelloXX0\r\n\r\n", 400},
        {"123456789\r\n", 400},
        {"401\r\n", 413},  // 1,025 bytes, past the limit
        {std::string(300, '1'), 400},
    };
    for (const Case& c : bad) {
        ChunkedBody refusing(1024);
        std::string in = c.coded;
        std::string out;
        EXPECT_EQ(refusing.take(in, out), ChunkedBody::State::refused) << c.coded;
        EXPECT_EQ(refusing.status(), c.status) << c.coded;
    }
}

}  // namespace
}  // namespace api_test
