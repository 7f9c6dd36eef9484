// The server's HTTP reading, fed arbitrary bytes: the request head parser, the
// chunked body decoder and the event loop's framing of requests on a
// connection.
//
// Two properties are checked. The parsers give the same answer however the bytes
// are cut into arrivals: a prefix of a valid head is never refused, and a prefix
// is refused only as the whole is. And the real server, reached over loopback,
// answers the stream exactly as the parsers frame it: one reply per complete
// request, in order, with the request's method, path and body echoed back, a
// refusal's status where the framing refuses, "Connection: close" exactly where
// the connection ends, and nothing after that. A reply that does not come is a
// hang and aborts (libFuzzer reports it).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/log.h"
#include "server/http/http_server.h"
#include "server/http/request_head.h"

namespace {

using server::http::ChunkedBody;
using server::http::HeadLimits;
using server::http::HeadResult;
using server::http::parseRequestHead;

constexpr std::size_t maxBodyBytes = 16 * 1024;
constexpr std::size_t maxHeadBytes = 8 * 1024;
// Long enough for a loaded machine (run-fuzzers runs the targets side by side
// beside builds), short of libFuzzer's own time-out of 10 s.
constexpr int replyPatienceMs = 6000;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_http: %s\n", what);
    std::abort();
}

// Answers every request with its method, path and body, so the reply shows how
// the server framed it.
class Echo final : public server::http::Handler {
public:
    void handle(const server::http::Request& request, server::http::Reply reply) override {
        reply(server::http::textResponse(200, request.method + "\n" + request.path + "\n" + request.body));
    }
};

std::uint16_t serverPort() {
    static Echo echo;
    static server::http::HttpServer* running = [] {
        server::log::setStderrEnabled(false);
        server::http::Settings settings;
        settings.threads = 1;
        settings.connectionsPerAddress = 0;
        settings.maxBodyBytes = maxBodyBytes;
        settings.maxHeadBytes = maxHeadBytes;
        auto* server = new server::http::HttpServer(settings, echo);
        if (!server->start()) fail("the server did not start");
        return server;
    }();
    return running->port();
}

// What the server should answer, one entry per reply.
struct Expected {
    int status = 0;
    std::string body;       // the echo, for a 200
    bool bodyless = false;  // the reply to a HEAD request carries no body
    bool closes = false;    // the connection ends after it
};

// Frames the stream as the server must: heads, then Content-Length or chunked bodies.
std::vector<Expected> frame(std::string_view input) {
    std::vector<Expected> out;
    std::size_t at = 0;
    HeadLimits limits;
    limits.maxBytes = maxHeadBytes;
    while (at < input.size()) {
        HeadResult parsed = parseRequestHead(input.substr(at), limits);
        if (parsed.state == HeadResult::State::refused) {
            out.push_back({parsed.status, {}, false, true});
            break;
        }
        if (parsed.state == HeadResult::State::incomplete) break;
        const server::http::RequestHead& head = parsed.head;
        at += head.bytes;
        const bool bodyless = head.method == "HEAD";
        if (head.contentLength > maxBodyBytes) {
            out.push_back({413, {}, bodyless, true});
            break;
        }
        std::string body;
        if (head.chunked) {
            ChunkedBody chunked(maxBodyBytes);
            std::string rest(input.substr(at));
            const std::size_t before = rest.size();
            const ChunkedBody::State state = chunked.take(rest, body);
            at += before - rest.size();
            if (state == ChunkedBody::State::refused) {
                out.push_back({chunked.status(), {}, bodyless, true});
                break;
            }
            if (state == ChunkedBody::State::more) break;
        } else {
            if (input.size() - at < head.contentLength) break;
            body = std::string(input.substr(at, head.contentLength));
            at += head.contentLength;
        }
        out.push_back({200, head.method + "\n" + head.path + "\n" + body, bodyless, !head.keepAlive});
        if (!head.keepAlive) break;
    }
    return out;
}

// The head parser cut at `cut`: what it says of the prefix must agree with the whole.
void checkHeadPrefix(std::string_view input, std::size_t cut, const HeadResult& whole) {
    const HeadResult part = parseRequestHead(input.substr(0, cut), HeadLimits{maxHeadBytes, 100});
    if (whole.state == HeadResult::State::complete && cut < whole.head.bytes &&
        part.state != HeadResult::State::incomplete) {
        fail("a prefix of a valid head was not left incomplete");
    }
    if (part.state == HeadResult::State::refused &&
        (whole.state != HeadResult::State::refused || whole.status != part.status)) {
        fail("a prefix was refused other than the whole");
    }
    if (part.state == HeadResult::State::complete &&
        (whole.state != HeadResult::State::complete || part.head.bytes != whole.head.bytes)) {
        fail("a prefix completed a head the whole does not have");
    }
}

// The chunked decoder fed in two arrivals gives what it gives fed at once.
void checkChunkedSplit(std::string_view input, std::size_t cut) {
    ChunkedBody once(maxBodyBytes);
    std::string all(input);
    std::string bodyOnce;
    const ChunkedBody::State stateOnce = once.take(all, bodyOnce);

    ChunkedBody twice(maxBodyBytes);
    std::string pending(input.substr(0, cut));
    std::string bodyTwice;
    ChunkedBody::State stateTwice = twice.take(pending, bodyTwice);
    if (stateTwice == ChunkedBody::State::more) {
        pending.append(input.substr(cut));
        stateTwice = twice.take(pending, bodyTwice);
    } else {
        pending.append(input.substr(cut));
    }
    if (stateOnce != stateTwice) fail("the chunked decoder's outcome depends on how the bytes arrive");
    if (stateOnce == ChunkedBody::State::refused) {
        if (once.status() != twice.status()) fail("the chunked decoder refused with two statuses");
        return;
    }
    if (bodyOnce != bodyTwice || all != pending) fail("the chunked decoder's body depends on how the bytes arrive");
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

Socket connectToServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) fail("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(serverPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (connected != 0 && errno == EINTR) {
        // The connection goes on being made: wait until it is writable.
        pollfd ready{fd, POLLOUT, 0};
        while ((connected = ::poll(&ready, 1, replyPatienceMs)) < 0 && errno == EINTR) {
        }
        int error = 0;
        socklen_t length = sizeof error;
        connected = connected > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
    }
    if (connected != 0) {
        ::close(fd);
        fail("cannot connect to the server");
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Closed with a reset, not a FIN: this side would otherwise hold every
    // connection in TIME_WAIT for a minute, and at a thousand inputs a second
    // (or after test suites that opened thousands of connections) loopback's
    // ports ran out: connects failed or met a stale connection's port and
    // waited for its retransmissions, which read as a server that never answers.
    const linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    return Socket(fd);
}

// Reads replies from the connection, waiting a while for each byte.
class ReplyReader {
public:
    explicit ReplyReader(int fd) : fd_(fd) {}

    // Reads until `wanted` bytes are buffered; false at the end of the stream.
    bool fill(std::size_t wanted) {
        while (buffer_.size() < wanted) {
            if (!more()) return false;
        }
        return true;
    }
    // Reads until `marker` is buffered; its position, or npos at the end of the stream.
    std::size_t find(std::string_view marker) {
        for (;;) {
            const std::size_t at = buffer_.find(marker);
            if (at != std::string::npos) return at;
            if (!more()) return std::string::npos;
        }
    }
    std::string take(std::size_t bytes) {
        std::string out = buffer_.substr(0, bytes);
        buffer_.erase(0, bytes);
        return out;
    }
    bool empty() const { return buffer_.empty(); }
    // Reads to the end of the stream.
    void drain() {
        while (more()) {
        }
    }

private:
    bool more() {
        waitForBytes();
        char chunk[4096];
        ssize_t got = 0;
        do {
            got = ::recv(fd_, chunk, sizeof chunk, 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    // libFuzzer's time-out alarm (SIGALRM every few seconds) interrupts a wait
    // now and then: that is no silence of the server, so the wait goes on for
    // the rest of its time.
    void waitForBytes() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyPatienceMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            const int woke = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
            if (woke > 0) return;
            if (woke < 0 && errno == EINTR && left.count() > 0) continue;
            describeConnection();
            fail("the server neither answered nor closed the connection");
        }
    }

    // What the kernel knows of the connection, to tell a server that did not
    // answer (everything sent was acknowledged) from a connection that did not
    // carry the bytes (unacknowledged, retransmitted).
    void describeConnection() const {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return;
        int queued = -1;
        ::ioctl(fd_, SIOCOUTQ, &queued);
        std::fprintf(stderr,
                     "fuzz_http: connection state %u, %u segment(s) unacknowledged, %u retransmission(s), "
                     "%d byte(s) sent but not acknowledged by the server\n",
                     static_cast<unsigned>(info.tcpi_state), info.tcpi_unacked, info.tcpi_total_retrans, queued);
    }

    int fd_;
    std::string buffer_;
};

struct Reply {
    int status = 0;
    bool closes = false;
    std::string body;
};

// One reply (interim "100 Continue" ones skipped); `bodyless` for the answer to HEAD.
Reply readReply(ReplyReader& reader, bool bodyless) {
    for (;;) {
        const std::size_t end = reader.find("\r\n\r\n");
        if (end == std::string::npos) fail("a reply was missing or cut short");
        const std::string head = reader.take(end + 4);
        if (head.size() < 12 || head.compare(0, 9, "HTTP/1.1 ") != 0) fail("a reply without a status line");
        Reply reply;
        reply.status = std::atoi(head.c_str() + 9);
        if (reply.status == 100) continue;
        reply.closes = head.find("\r\nConnection: close\r\n") != std::string::npos;
        const std::size_t length = head.find("\r\nContent-Length: ");
        if (length == std::string::npos) fail("a reply without Content-Length");
        const std::size_t bytes = std::strtoul(head.c_str() + length + 18, nullptr, 10);
        if (!bodyless) {
            if (!reader.fill(bytes)) fail("a reply's body was cut short");
            reply.body = reader.take(bytes);
        }
        return reply;
    }
}

void checkServer(std::string_view input, const std::vector<Expected>& expected) {
    Socket socket = connectToServer();
    std::size_t sent = 0;
    while (sent < input.size()) {
        const ssize_t wrote = ::send(socket.fd(), input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        // The server closes after a refusal and may reset what it was still sent.
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    ReplyReader reader(socket.fd());
    for (const Expected& want : expected) {
        const Reply got = readReply(reader, want.bodyless);
        if (got.status != want.status) fail("the server answered another status than its parsers give");
        if (got.closes != want.closes) fail("the server's Connection: close differs from the framing's end");
        if (want.status == 200 && !want.bodyless && got.body != want.body) {
            fail("the server framed another request than its parsers");
        }
    }
    // Whatever the server still waits for will not come; it must then close
    // without another reply.
    ::shutdown(socket.fd(), SHUT_WR);
    reader.drain();
    if (!reader.empty()) fail("the server answered more than the requests framed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const HeadResult whole = parseRequestHead(input, HeadLimits{maxHeadBytes, 100});
    // A few cuts: every byte for short inputs, spread out for long ones.
    const std::size_t step = size <= 64 ? 1 : size / 48 + 1;
    for (std::size_t cut = 0; cut < size; cut += step) {
        checkHeadPrefix(input, cut, whole);
        checkChunkedSplit(input, cut);
    }
    checkServer(input, frame(input));
    return 0;
}
