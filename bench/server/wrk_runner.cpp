// Running wrk and reading its summary (see wrk_runner.h).

#include "wrk_runner.h"

#include <cstdio>
#include <regex>

namespace bench {
namespace {

// wrk prints latencies as "812.00us", "1.23ms" or "2.01s".
std::optional<double> milliseconds(const std::string& value, const std::string& unit) {
    // stod throws on text without a number; the caller passes only what its pattern matched.
    // "812.00" with "us" becomes 0.812.
    const double number = std::stod(value);
    if (unit == "us") {
        return number / 1000.0;
    }
    if (unit == "ms") {
        return number;
    }
    if (unit == "s") {
        return number * 1000.0;
    }
    if (unit == "m") {
        return number * 60000.0;
    }
    return std::nullopt;
}

std::optional<double> percentileLine(const std::string& output, const std::string& percent) {
    // The line must begin with the percentage, so "50" cannot match inside a longer figure. The
    // word boundary keeps "m" from matching the start of a longer unit. A line "  99%  1.23ms"
    // gives 1.23.
    const std::regex line("\\n\\s*" + percent + "%\\s+([0-9.]+)(us|ms|s|m)\\b");
    std::smatch match;
    if (!std::regex_search(output, match, line)) {
        return std::nullopt;
    }
    return milliseconds(match[1].str(), match[2].str());
}

long counted(const std::string& output, const std::regex& pattern, int groups) {
    std::smatch match;
    // A missing line counts as zero, since wrk prints its error lines only when there were errors.
    if (!std::regex_search(output, match, pattern)) {
        return 0;
    }
    long sum = 0;
    for (int g = 1; g <= groups; ++g) {
        // Adds up the groups: connect 0, read 3, write 0, timeout 2 gives 5.
        sum += std::stol(match[static_cast<std::size_t>(g)].str());
    }
    return sum;
}

}  // namespace

std::optional<WrkResult> parseWrkOutput(const std::string& output) {
    WrkResult result;
    std::smatch match;
    // Without this line wrk did not reach its summary, so there is no result at all.
    if (!std::regex_search(output, match, std::regex("Requests/sec:\\s+([0-9.]+)"))) {
        return std::nullopt;
    }
    result.requestsPerSecond = std::stod(match[1].str());
    // Optional, unlike the rate and the percentiles: without it the field keeps its initial value.
    if (std::regex_search(output, match, std::regex("([0-9]+) requests in"))) {
        result.requests = std::stol(match[1].str());
    }
    const std::optional<double> p50 = percentileLine(output, "50");
    const std::optional<double> p99 = percentileLine(output, "99");
    // These lines appear only with --latency, which runWrk passes.
    if (!p50 || !p99) {
        return std::nullopt;
    }
    result.p50Ms = *p50;
    result.p99Ms = *p99;
    // Broken connections and error replies are counted together: 5 socket errors and 12 bad
    // responses give 17.
    result.failures =
        counted(output, std::regex("Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+)"),
                4) +
        counted(output, std::regex("Non-2xx or 3xx responses: ([0-9]+)"), 1);
    return result;
}

// Builds one shell command, reads its output to the end and parses it. What follows "--" goes to
// the Lua script by position: scenario, users file, accounts, threads. The order must therefore
// match what the script reads. stderr is merged into the output so that a failure message shows
// wrk's own words.
std::optional<WrkResult> runWrk(const WrkRun& run) {
    // Every part of the command is the program's own: numbers, its own paths, a loopback URL.
    const std::string command = "wrk --latency -t" + std::to_string(run.threads) + " -c" +
                                std::to_string(run.connections) + " -d" + std::to_string(run.seconds) +
                                "s --timeout 10s -s '" RUNNER_SOURCE_DIR "/bench/server/wrk/runner_load.lua' '" +
                                run.url + "' -- " + run.scenario + " '" + run.usersFile + "' " +
                                std::to_string(run.accounts) + " " + std::to_string(run.threads) + " 2>&1";
    FILE* wrk = popen(command.c_str(), "r");
    if (wrk == nullptr) {
        std::fprintf(stderr, "bench_server: cannot run wrk\n");
        return std::nullopt;
    }
    std::string output;
    char buffer[1024];
    // Reads until wrk closes the pipe, so it is never blocked on a full one; longer lines arrive
    // in pieces and are joined again.
    while (std::fgets(buffer, sizeof buffer, wrk) != nullptr) {
        output += buffer;
    }
    const int status = pclose(wrk);
    std::optional<WrkResult> result = parseWrkOutput(output);
    // Both checks are needed: a non-zero status rejects output that parses, and a clean exit can
    // still lack a summary.
    if (status != 0 || !result) {
        std::fprintf(stderr, "bench_server: wrk (%s) failed:\n%s\n", run.scenario.c_str(), output.c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace bench
