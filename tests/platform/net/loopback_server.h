#pragma once
// A real HTTP server on 127.0.0.1 for the client's tests: cpp-httplib on its own
// thread, at a port the system picks. Handlers are added before start().

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/refusing_port.h"

namespace nettest {

// Holds a handler back until the test opens it, so a test decides when a reply
// leaves the server without guessing at timings.
class Gate {
public:
    // Waits until opened; gives up after `limit` so a failing test cannot hang.
    void pass(std::chrono::seconds limit = std::chrono::seconds(20));
    void open();
    int arrived() const { return arrived_.load(); }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::atomic<int> arrived_{0};
};

class LoopbackServer {
public:
    LoopbackServer();
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return *server_; }
    // Binds and serves; returns once the server accepts connections.
    void start();
    int port() const { return port_; }
    std::string url(std::string_view path, std::string_view scheme = "http") const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A loopback port that refuses every connection.
using test_support::RefusingPort;

}  // namespace nettest
