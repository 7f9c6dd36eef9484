// The game's reader of the leaderboard text, fed arbitrary bodies; whatever it
// reads, the server's writer writes back into a text it reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const protocol::LeaderboardRead read = protocol::readLeaderboard(text);
    if (!read.rows.empty()) {
        const protocol::LeaderboardRead again = protocol::readLeaderboard(protocol::writeLeaderboard(read.rows));
        if (!again.complete || again.rows != read.rows) std::abort();
    }
    return 0;
}
