#pragma once
// Non-blocking HTTP client. Requests run inside libcurl's multi interface; poll()
// is called once per frame on the main thread and hands every finished request
// to its callback there, so game code never sees another thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

struct FormField {
    std::string name;
    std::string value;
};

// URL-encodes the fields in the given order ("a=1&b=x%20y"), UTF-8 bytes as %XX.
std::string encodeForm(const std::vector<FormField>& fields);

struct HttpRequest {
    enum class Method { get, post };
    Method method = Method::get;
    std::string url;
    std::vector<FormField> form;  // POST body, sent as application/x-www-form-urlencoded
};

struct HttpResponse {
    bool networkError = false;  // no HTTP answer: refused, unreachable, timed out, TLS failure
    bool httpError = false;     // an answer with a status of 400 or more
    bool done = false;          // the request finished (with or without an error)
    long status = 0;            // HTTP status, 0 when there was none
    std::string error;          // readable reason of a network or HTTP error, else empty
    std::string body;
};

class HttpClient {
public:
    struct Settings {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
    };
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    explicit HttpClient(Settings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `onDone` runs later, inside poll(), exactly once unless cancelled.
    RequestId send(HttpRequest request, Callback onDone);
    // Drops a request; its callback never runs.
    void cancel(RequestId id);
    // Advances the transfers and delivers the finished ones. Never blocks.
    void poll();
    std::size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
