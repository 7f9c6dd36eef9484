/*
 * Turns the text of a listen address into a host and port, and tells whether a host literal is a
 * loopback address. Both read the host with inet_pton, so a name such as "localhost" is refused by
 * the first and is not loopback to the second.
 */
#include "server/http/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace server::http {

std::optional<ListenAddress> parseListenAddress(std::string_view text) {
    // The last colon, because an IPv6 host has colons of its own.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) host = host.substr(1, host.size() - 2);
    // Five digits keep the sum below 100000, so it cannot overflow before the range check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    const std::string hostText(host);
    in6_addr scratch{};
    const bool v4 = inet_pton(AF_INET, hostText.c_str(), &scratch) == 1;
    const bool v6 = inet_pton(AF_INET6, hostText.c_str(), &scratch) == 1;
    // Unbracketed "::1:80" is refused here: its last group could be a port or part of the address.
    if (!(v4 && !bracketed) && !(v6 && bracketed)) return std::nullopt;
    return ListenAddress{hostText, static_cast<std::uint16_t>(value)};
}

bool isLoopbackHost(std::string_view host) {
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace server::http
