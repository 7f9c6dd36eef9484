#pragma once
// The storage on its own, without HTTP: how long each kind of request's database
// work takes at the seeded size, from one thread and from many at once.

#include <cstddef>

#include "server/storage/storage.h"

namespace bench {

// Prints one line per operation: calls, p50 and p99 in milliseconds.
void measureStorage(server::storage::Storage& storage, std::size_t accounts, unsigned threads);

}  // namespace bench
