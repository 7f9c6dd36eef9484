#pragma once
// The real runner-server under wrk, on a seeded database.

#include <filesystem>
#include <string>
#include <vector>

#include "bench_options.h"

namespace bench {

// Starts runner-server on the database, signs in a few hundred seeded accounts
// for their tokens, runs every wrk scenario and prints the figures with their
// ratio to the trivial route and whether each target is met. False when a
// scenario could not run or had failed requests.
bool measureHttp(const std::string& databaseAddress, const Options& options);

// A seeded account signed in through the real endpoint, with the server's token.
struct SignedIn {
    std::string name;
    std::string token;
};
// Signs in a few hundred of the seeded accounts, spread over them.
std::vector<SignedIn> signInSeeded(const std::string& baseUrl, std::size_t accounts);
// "name token" a line, as the wrk script reads them.
bool writeUsersFile(const std::vector<SignedIn>& users, const std::filesystem::path& file);

}  // namespace bench
