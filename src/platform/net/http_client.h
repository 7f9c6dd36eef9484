#pragma once
// Non-blocking HTTP client. Requests run inside libcurl's multi interface; poll()
// is called once per frame on the main thread and hands every finished request
// to its callback there, so game code never sees another thread.

#include <chrono>
#include <cstddef>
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
// Only ALPHA DIGIT "-" "." "_" "~" stay as they are; a space is "%20" (never "+"),
// hex digits are upper case.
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
        // Time-outs of every request; 0 means none.
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
        // A reply body longer than this is dropped and reported as a network
        // error, so a hostile server cannot fill the phone's memory.
        std::size_t maxBodyBytes{8u * 1024u * 1024u};
    };
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    explicit HttpClient(Settings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `onDone` runs later, inside poll(), exactly once unless cancelled.
    // A callback may send and cancel requests and may destroy the client; a poll()
    // from inside a callback does nothing.
    RequestId send(HttpRequest request, Callback onDone);
    // Drops a request; its callback never runs.
    void cancel(RequestId id);
    // Advances the transfers and delivers the finished ones. Never blocks.
    void poll();
    std::size_t inFlight() const;

    // Sleeps until a transfer has something to do or `limit` has passed. For
    // tools and tests that have no frame loop; the game itself only calls poll().
    void waitForActivity(std::chrono::milliseconds limit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
