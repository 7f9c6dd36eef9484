#pragma once
// Seeds a benchmark database with many accounts whose records look like a live
// game's: a large crowd of new accounts still at 0 m and 0 points (one huge tie),
// and players spread over distances and points with many smaller ties.

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/storage/storage.h"

namespace bench {

// The name of seeded account i (0-based).
std::string seededName(std::size_t i);

// Creates `count` accounts in batches, all with the same password hash.
// Returns the seconds it took.
double seedAccounts(server::storage::Storage& storage, std::size_t count, const std::string& passwordHash);

}  // namespace bench
