#pragma once
// The real runner-server under wrk, on a seeded database.

#include <string>

#include "bench_options.h"

namespace bench {

// Starts runner-server on the database, signs in a few hundred seeded accounts
// for their tokens, runs every wrk scenario and prints the figures with their
// ratio to the trivial route and whether each target is met. False when a
// scenario could not run or had failed requests.
bool measureHttp(const std::string& databaseAddress, const Options& options);

}  // namespace bench
