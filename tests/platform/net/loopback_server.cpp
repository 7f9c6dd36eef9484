/*
 * Runs an HTTP server on its own thread for tests and lets a handler wait at a gate. Routes are
 * added first, then start() binds, launches the thread and waits until the server is running; the
 * destructor stops the server and joins the thread.
 */
#include "platform/net/loopback_server.h"

#include <stdexcept>

namespace nettest {

void Gate::pass(std::chrono::seconds limit) {
    // Counted before waiting, so a test can see that a request has reached the handler while it is
    // held.
    ++arrived_;
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so a gate that is already open lets callers
    // straight through.
    opened_.wait_for(lock, limit, [this] { return open_; });
}

void Gate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

LoopbackServer::LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    server_->set_keep_alive_timeout(1);
}

LoopbackServer::~LoopbackServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::start() {
    // Bound on the caller's thread, so port_ is set before the server thread starts.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("test server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LoopbackServer::url(std::string_view path, std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
}

}  // namespace nettest
