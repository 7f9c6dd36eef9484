#pragma once
// How the game service behaves: hashing, limits, sessions and caching.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "server/auth/password_hasher.h"
#include "server/auth/sign_in_limits.h"

namespace server::api {

struct ServiceConfig {
    auth::HashCost hashCost = auth::HashCost::interactive;
    unsigned hashThreads = 0;         // 0: one per hardware thread
    std::size_t hashQueueLimit = 0;   // 0: 64 per hashing thread
    unsigned writeThreads = 0;        // 0: four per hardware thread, at least 16
    std::size_t writeQueueLimit = 4096;
    auth::SignInLimitSettings signInLimits;
    // A session lasts this long from its sign-in or creation; afterwards the
    // game's requests get 401 and the player signs in again.
    std::int64_t sessionSeconds = std::int64_t{180} * 24 * 60 * 60;
    // The leaderboard text is reused for this long (0: built for every request).
    std::chrono::milliseconds leaderboardCache{1000};
    // Unix seconds now; tests give their own clock.
    std::function<std::int64_t()> clock;
};

}  // namespace server::api
