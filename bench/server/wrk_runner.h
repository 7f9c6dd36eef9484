#pragma once
// Runs wrk once and reads its summary.

#include <optional>
#include <string>

namespace bench {

struct WrkResult {
    double requestsPerSecond = 0.0;
    double p50Ms = 0.0;
    double p99Ms = 0.0;
    long requests = 0;
    long failures = 0;  // socket errors and replies outside 2xx/3xx
};

struct WrkRun {
    std::string url;
    std::string scenario;
    std::string usersFile;
    std::size_t accounts = 0;
    unsigned threads = 4;
    unsigned connections = 64;
    unsigned seconds = 8;
};

// nullopt when wrk could not run or its output was not understood (printed).
std::optional<WrkResult> runWrk(const WrkRun& run);

// Reads wrk's printed summary (exposed for its test).
std::optional<WrkResult> parseWrkOutput(const std::string& output);

}  // namespace bench
