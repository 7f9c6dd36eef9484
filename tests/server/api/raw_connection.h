#pragma once
// One TCP connection to a server on loopback that sends exactly the bytes a
// test gives it, for what no well-behaved HTTP client would send: two
// Content-Length fields, garbage request lines, a head dripped byte by byte.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace api_test {

struct RawResponse {
    int status = 0;
    std::string head;  // the status line and the fields
    std::string body;

    // The first field of that name, without case; empty when absent.
    std::string field(std::string_view name) const;
};

class RawConnection {
public:
    // From `source`, another loopback address than the default one when a test
    // needs a second client address.
    explicit RawConnection(int port, const char* source = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // The next whole response (head and Content-Length body) arriving within `limit`.
    std::optional<RawResponse> readResponse(std::chrono::milliseconds limit);
    // True when the server closes the connection within `limit`, after any bytes
    // it still sends (kept in `received()`).
    bool closedWithin(std::chrono::milliseconds limit);
    // Everything read so far and not yet taken by readResponse.
    const std::string& received() const { return buffer_; }

private:
    // Reads what arrives within `limit`; false at the end of the stream.
    bool readSome(std::chrono::milliseconds limit);

    int fd_ = -1;
    bool ended_ = false;
    std::string buffer_;
};

}  // namespace api_test
