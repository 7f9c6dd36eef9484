/*
 * Blocking IPv4 socket I/O around one growing input buffer: bytes go out untouched, and whatever
 * recv delivers is appended to buffer_ until readResponse can cut a whole response off its front.
 * Both waiting methods turn their limit into a single deadline and give readSome only the time
 * left, so a slow trickle does not stretch the wait. A failed setup leaves fd_ at -1, which send
 * and readSome check first, and ended_ stops further reads once one has met the end.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace api_test {
namespace {

using Clock = std::chrono::steady_clock;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

}  // namespace

std::string RawResponse::field(std::string_view name) const {
    // The leading CRLF ties the match to the start of a line, so asking for "Length" does not find
    // "Content-Length:".
    const std::string wanted = "\r\n" + lowered(name) + ":";
    const std::string lowerHead = lowered(head);
    const std::size_t at = lowerHead.find(wanted);
    if (at == std::string::npos) return {};
    std::size_t begin = at + wanted.size();
    const std::size_t end = head.find("\r\n", begin);
    while (begin < end && head[begin] == ' ') ++begin;
    return head.substr(begin, end - begin);
}

RawConnection::RawConnection(int port, const char* source) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && source != nullptr) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    const int on = 1;
    if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return fd_ >= 0;
}

bool RawConnection::readSome(std::chrono::milliseconds limit) {
    if (fd_ < 0 || ended_) return false;
    pollfd entry{fd_, POLLIN, 0};
    // A timeout returns true as well: the stream is not known to have ended, and the callers watch
    // their own deadline.
    if (poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(0, limit.count()))) <= 0) return true;
    char chunk[8192];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<RawResponse> RawConnection::readResponse(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const std::size_t headEnd = buffer_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            RawResponse response;
            // Keeps the CRLF that ends the last field, because field() looks for one after each
            // value.
            response.head = buffer_.substr(0, headEnd + 2);
            if (response.head.starts_with("HTTP/1.1 ")) response.status = std::atoi(response.head.c_str() + 9);
            // Without the field, atoll of an empty string gives 0, so the response is whole as
            // soon as its head is.
            const std::size_t length = static_cast<std::size_t>(std::atoll(response.field("Content-Length").c_str()));
            if (buffer_.size() >= headEnd + 4 + length) {
                response.body = buffer_.substr(headEnd + 4, length);
                // Bytes past this response stay in the buffer, where the next call finds them
                // before it reads the socket.
                buffer_.erase(0, headEnd + 4 + length);
                return response;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readSome(left)) return std::nullopt;
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!readSome(left)) return true;
    }
    return false;
}

}  // namespace api_test
