#pragma once
// The HTTP transport of runner-server, on libmicrohttpd: a pool of event-driven
// network threads (epoll), persistent connections, TCP_NODELAY on every
// connection, a listen backlog well above the kernel's default need, an
// inactivity time-out that covers slow readers and slow writers, and a limit on
// request bodies (413 past it).
//
// A handler that has slow work to do (password hashing) replies later from
// another thread; the connection is suspended meanwhile so the network thread
// serves others.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/http/http_types.h"

struct MHD_Daemon;

namespace server::http {

struct Settings {
    std::string host = "127.0.0.1";  // an IPv4 or IPv6 address literal
    std::uint16_t port = 0;          // 0: any free port (see HttpServer::port())
    unsigned threads = 0;            // network threads; 0: one per hardware thread
    unsigned backlog = 1024;
    unsigned connectionLimit = 10000;
    unsigned idleTimeoutSeconds = 30;  // no byte read or written for this long closes the connection
    std::size_t maxBodyBytes = 16 * 1024;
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
    // `grace`; their replies close their connections), then closes every
    // connection. Safe to call twice.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

    // Requests received and not yet answered and sent.
    std::size_t inFlight() const { return inFlight_.load(); }

    struct Exchange;

private:
    friend struct Callbacks;
    Settings settings_;
    Handler& handler_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> inFlight_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace server::http
