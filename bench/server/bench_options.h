#pragma once
// Command line of bench_server.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Options {
    std::size_t accounts = 1000000;
    std::vector<std::string> backends = {"sqlite", "postgresql"};
    unsigned seconds = 8;       // per wrk scenario
    unsigned connections = 64;  // keep-alive connections of wrk
    unsigned wrkThreads = 4;
    bool storageOnly = false;
    // Keep a database seeded by an earlier run when it holds exactly `accounts`.
    bool reuse = false;
    // PostgreSQL: also the mixed load over 1, 2 and 4 processes behind HAProxy.
    bool scale = false;
};

// nullopt (after printing the usage) for a command line it cannot read.
std::optional<Options> parseOptions(int argc, char** argv);

// The argon2id hash every seeded account shares, of benchPassword.
std::string benchPasswordHash();
inline constexpr const char* benchPassword = "benchpass1";

}  // namespace bench
