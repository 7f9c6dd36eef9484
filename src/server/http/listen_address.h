#pragma once
// "127.0.0.1:8765", "[::1]:8765", "0.0.0.0:80": where the server listens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::http {

struct ListenAddress {
    std::string host;
    std::uint16_t port = 0;
};

// nullopt unless the text is an IPv4 literal or a bracketed IPv6 literal, a
// colon and a port from 0 to 65535 (0: any free port).
std::optional<ListenAddress> parseListenAddress(std::string_view text);

bool isLoopbackHost(std::string_view host);

}  // namespace server::http
