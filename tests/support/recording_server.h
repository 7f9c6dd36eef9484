#pragma once
// A loopback stand-in for the game server's write-back endpoint that keeps
// every form it is sent, and the decoding of such a form into its fields in
// the order they came. Header-only: the run tests and the run scenarios use it.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

using Fields = std::vector<std::pair<std::string, std::string>>;

class RecordingServer {
public:
    RecordingServer() {
        server_.Post("/usersupdatedb2.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard<std::mutex> lock(mutex_);
            forms_.push_back(request.body);
            response.set_content("", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bounded: a server that cannot start fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        server_.stop();
        thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> forms() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return forms_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> forms_;
};

inline Fields decodeForm(const std::string& body) {
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), false),
                            equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), false));
        start = end + 1;
    }
    return fields;
}

}  // namespace test_support
