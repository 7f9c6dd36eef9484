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
    unsigned readThreads = 0;         // 0: two per hardware thread, at least 8
    std::size_t readQueueLimit = 4096;
    auth::SignInLimitSettings signInLimits;
    // Per client address, counted like the sign-ins (in the database, across
    // server processes): account creations and suggestions in their windows.
    // 0: no limit. Past a limit: 429, and nothing is hashed or stored.
    int creationsPerAddress = 5;
    std::int64_t creationWindowSeconds = 60;
    int suggestionsPerAddress = 30;
    std::int64_t suggestionWindowSeconds = 60 * 60;
    // What the stored suggestions may take together (texts and names, bytes);
    // past it new ones get 429 until the operator makes room.
    std::size_t suggestionTotalBytes = std::size_t{64} * 1024 * 1024;
    // A session lasts this long from its sign-in or creation; afterwards the
    // game's requests get 401 and the player signs in again.
    std::int64_t sessionSeconds = std::int64_t{180} * 24 * 60 * 60;
    // The leaderboard text is reused for this long (0: built for every request).
    std::chrono::milliseconds leaderboardCache{1000};
    // Unix seconds now; tests give their own clock.
    std::function<std::int64_t()> clock;
};

}  // namespace server::api
