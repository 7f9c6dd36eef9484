#pragma once
// The HTTP/1.1 transport of runner-server: a few event loops (epoll), each
// serving many persistent connections, TCP_NODELAY on every connection, a
// listen backlog well above the kernel's default need, and a limit on request
// bodies (413 past it).
//
// Slow senders cannot hold it: a request's head (and the first byte of its
// body) must arrive within `headerTimeout` of its first byte, and its body
// within `bodyTimeout` of the body's first byte, else 408 and the connection
// closes. The timers do not restart with every byte, so one byte a second holds
// a connection for seconds, not for ever. One client address may hold at most
// `connectionsPerAddress` connections at once. A kept-alive connection with no
// request under way, or a reader that takes nothing of its reply, is closed
// after `idleTimeoutSeconds`.
//
// Requests are read strictly (request_head.h): duplicate or invalid
// Content-Length, Transfer-Encoding and malformed lines are answered 400 (or
// 501 for Transfer-Encoding alone) in plain text, and the connection closes.
//
// A handler that has slow work to do (a query, password hashing) replies later
// from another thread; its connection waits meanwhile without holding a loop.
// Each new connection goes to the loop that serves the fewest.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http/http_types.h"

namespace server::http {

struct Settings {
    std::string host = "127.0.0.1";  // an IPv4 or IPv6 address literal
    std::uint16_t port = 0;          // 0: any free port (see HttpServer::port())
    unsigned threads = 0;            // event loops; 0: one per hardware thread
    unsigned backlog = 1024;
    unsigned connectionLimit = 10000;
    // No request under way, or no byte of a reply taken, for this long closes the connection.
    unsigned idleTimeoutSeconds = 30;
    // From a request's first byte to the end of its head (and the body's first byte).
    std::chrono::milliseconds headerTimeout{5000};
    // From the body's first byte to its last. A 16 KiB body at 2 KB/s takes 8 s.
    std::chrono::milliseconds bodyTimeout{20000};
    // Connections one client address may hold at once; 0: no cap. Loopback peers
    // are not capped when `trustProxyHeader` is on (they are the proxy).
    unsigned connectionsPerAddress = 128;
    std::size_t maxBodyBytes = 16 * 1024;
    std::size_t maxHeadBytes = 8 * 1024;
    // Take the client address from "X-Real-IP" when the peer is the loopback
    // address (a reverse proxy on the same machine), for the sign-in limits.
    bool trustProxyHeader = false;
};

class HttpServer {
public:
    HttpServer(Settings settings, Handler& handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; false (with the reason logged) when it cannot.
    bool start();
    std::uint16_t port() const { return port_; }

    // Refuses new connections, lets the requests under way finish (up to
    // `grace`; their replies close their connections), answers what still waits
    // with 503, then closes every connection. Safe to call twice.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

    // Requests received and not yet answered and sent.
    std::size_t inFlight() const { return inFlight_.load(); }

    class Loop;

private:
    friend class Loop;
    bool admit(const std::string& address, bool loopback);
    void release(const std::string& address);
    // The loop with the fewest connections, which is counted as having one more.
    Loop& quietestLoop();

    Settings settings_;
    Handler& handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<Loop>> loops_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> inFlight_{0};
    std::atomic<std::size_t> connections_{0};
    std::atomic<bool> stopping_{false};
    std::mutex addressMutex_;
    std::unordered_map<std::string, unsigned> perAddress_;
};

}  // namespace server::http
