#pragma once
// The head of an HTTP/1.x request (request line and header fields), read
// strictly: whatever two parties could read in two ways is refused rather than
// guessed at. A request with two Content-Length fields, a Content-Length that is
// not plain digits, or Transfer-Encoding beside Content-Length is how a body is
// smuggled in as a second request; a line that is no request line is refused as
// soon as its first bytes show it, not after a time-out.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

struct RequestHead {
    std::string method;
    std::string path;  // percent-decoded, without the query
    int minorVersion = 1;  // HTTP/1.0 or HTTP/1.1
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t contentLength = 0;
    bool chunked = false;  // "Transfer-Encoding: chunked" (then no Content-Length)
    bool keepAlive = true;
    bool expectContinue = false;
    std::size_t bytes = 0;  // of the head, its closing empty line included

    // The first field of that name (names compare without case); nullopt when absent.
    std::optional<std::string_view> field(std::string_view name) const;
};

struct HeadResult {
    enum class State { incomplete, complete, refused };
    State state = State::incomplete;
    RequestHead head;      // when complete
    int status = 0;        // when refused: 400, 417, 431, 501 or 505
    std::string reason;    // when refused: one line for the client and the log
};

struct HeadLimits {
    std::size_t maxBytes = 8 * 1024;
    std::size_t maxFields = 100;
};

// Reads the head at the start of `buffer`. Incomplete while its end has not
// arrived and nothing seen so far is wrong.
HeadResult parseRequestHead(std::string_view buffer, const HeadLimits& limits = {});

// A body in chunked transfer coding, decoded as it arrives.
class ChunkedBody {
public:
    enum class State { more, done, refused };
    explicit ChunkedBody(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // Takes what it can of `input` (erasing it) into `body`. Refused with 400
    // for a malformed coding, 413 past the limit.
    State take(std::string& input, std::string& body);
    int status() const { return status_; }
    const std::string& reason() const { return reason_; }

private:
    enum class Phase { size, data, dataEnd, trailer };
    State fail(int status, std::string reason);
    std::size_t maxBytes_;
    Phase phase_ = Phase::size;
    std::size_t remaining_ = 0;
    std::size_t trailerBytes_ = 0;
    int status_ = 0;
    std::string reason_;
};

}  // namespace server::http
