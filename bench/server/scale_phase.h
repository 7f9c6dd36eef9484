#pragma once
// The scale phase of bench_server: a mixed load through HAProxy over 1, 2 and 4
// runner-server processes that share one PostgreSQL database.

#include <string>

#include "bench_options.h"

namespace bench {

// Prints throughput and p99 for each number of processes, with the ratio to one
// process and the machine's core count. False when a run could not be made.
bool measureScale(const std::string& databaseAddress, const Options& options);

}  // namespace bench
