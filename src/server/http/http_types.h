#pragma once
// A request as the routes see it and the response they give, independent of the
// HTTP library underneath.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server::http {

struct Request {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query string, e.g. "/userlogdb.php"
    std::string body;
    std::string clientAddress;  // the peer (or, behind a trusted proxy, the address it reports)
};

struct Response {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // A body shared between many responses (the cached leaderboard); sent as it
    // is, without a copy. When set, `body` is not used.
    std::shared_ptr<const std::string> sharedBody;
    std::vector<std::pair<std::string, std::string>> headers;
};

inline Response textResponse(int status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

inline Response jsonResponse(std::string body) {
    Response response;
    response.contentType = "application/json; charset=utf-8";
    response.body = std::move(body);
    return response;
}

// Hands the response back. Call it exactly once, from any thread: at once
// inside handle(), or later from a worker (the connection waits meanwhile
// without holding a network thread).
using Reply = std::function<void(Response)>;

class Handler {
public:
    virtual ~Handler() = default;
    virtual void handle(const Request& request, Reply reply) = 0;
};

}  // namespace server::http
