// The game's reader of the news line, fed arbitrary replies and versions.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/news.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the running version, the rest the reply.
    const std::size_t newline = input.find('\n');
    const std::string_view version = newline == std::string_view::npos ? "1.0" : input.substr(0, newline);
    const std::string_view reply = newline == std::string_view::npos ? input : input.substr(newline + 1);
    const protocol::NewsRead read = protocol::readNews(reply, version);
    if (read.outcome == protocol::NewsRead::Outcome::news && read.line != protocol::newsWord) std::abort();
    if (read.outcome != protocol::NewsRead::Outcome::news && !read.line.empty()) std::abort();
    if (protocol::isAnnounceableVersion(version)) {
        const std::string line = protocol::writeNewsLine(std::string(version));
        if (protocol::readNews(line, version).outcome != protocol::NewsRead::Outcome::noNews) std::abort();
    }
    return 0;
}
