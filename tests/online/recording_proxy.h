#pragma once
// A loopback proxy in front of the real runner-server: it keeps every request
// body exactly as the game sent it (so a test can read the field order the
// server received), can refuse chosen requests with an HTTP error before they
// reach the server, and can rewrite the server's replies (a record that lacks a
// field, or holds a non-integer).

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

struct SeenRequest {
    std::string method;
    std::string path;  // without the leading "/"
    std::string body;
    int status = 0;    // what the proxy answered
};

class RecordingProxy {
public:
    explicit RecordingProxy(int upstreamPort);
    ~RecordingProxy();
    RecordingProxy(const RecordingProxy&) = delete;
    RecordingProxy& operator=(const RecordingProxy&) = delete;

    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<SeenRequest> requests() const;
    // The paths in the order the proxy answered them.
    std::vector<std::string> paths() const;
    void clear();

    // The next `count` requests to `path` get `status` and never reach the server.
    void refuse(const std::string& path, int count, int status = 503);
    // Every request to `path` whose body holds `fragment` gets `status` (until cleared with "").
    void refuseBodies(const std::string& path, const std::string& fragment, int status = 503);
    // Replies from `path` pass through `rewrite` (until cleared with an empty function).
    void rewriteReplies(const std::string& path, std::function<std::string(std::string)> rewrite);

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    int upstreamPort_ = 0;
    int port_ = 0;
    httplib::Server server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    std::map<std::string, std::pair<int, int>> refusals_;  // path -> (count left, status)
    std::map<std::string, std::pair<std::string, int>> bodyRefusals_;  // path -> (fragment, status)
    std::map<std::string, std::function<std::string(std::string)>> rewrites_;
};

// The field names of a form body, in order ("name=a&score=1" -> {"name", "score"}).
std::vector<std::string> fieldNames(const std::string& body);
// The decoded value of a field of a form body ("" when absent).
std::string fieldValue(const std::string& body, const std::string& name);

}  // namespace onlinetest
