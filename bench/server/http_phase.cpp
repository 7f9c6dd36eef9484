// The HTTP phase of bench_server (see http_phase.h).

#include "http_phase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "http_client.h"
#include "request_log.h"
#include "seed.h"
#include "server_process.h"
#include "wrk_runner.h"

namespace bench {
namespace {

constexpr std::size_t signedInAccounts = 256;

struct Scenario {
    const char* name;
    const char* label;
};

}  // namespace

// Signs in through the real endpoint, so the tokens are the server's own.
std::vector<SignedIn> signInSeeded(const std::string& baseUrl, std::size_t accounts) {
    std::vector<SignedIn> out;
    std::mutex guard;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failures{0};
    const std::size_t wanted = std::min(signedInAccounts, accounts);
    const std::size_t stride = accounts / wanted;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < wanted; i = next++) {
                const std::string name = seededName(i * stride);
                const HttpReply reply =
                    httpPostForm(baseUrl + "userlogdb.php", "name=" + name + "&ps=" + std::string(benchPassword));
                const nlohmann::json record = nlohmann::json::parse(reply.body, nullptr, false);
                if (reply.status != 200 || !record.is_object() || !record.contains("token") ||
                    !record["token"].is_string()) {
                    ++failures;
                    continue;
                }
                std::lock_guard lock(guard);
                out.push_back({name, record["token"].get<std::string>()});
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failures > 0) {
        std::fprintf(stderr, "  %zu sign-ins failed\n", failures.load());
    }
    return out;
}

bool writeUsersFile(const std::vector<SignedIn>& users, const std::filesystem::path& file) {
    std::ofstream out(file);
    for (const SignedIn& user : users) {
        out << user.name << ' ' << user.token << '\n';
    }
    return static_cast<bool>(out);
}

bool measureHttp(const std::string& databaseAddress, const Options& options) {
    const std::filesystem::path binary = RUNNER_SERVER_BINARY;
    if (!std::filesystem::exists(binary)) {
        std::printf("  runner-server is not built (%s): HTTP phase skipped\n", binary.c_str());
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(RUNNER_BINARY_DIR) / "bench-server-data";
    std::filesystem::create_directories(folder);
    // The request log (one line per request, hundreds of megabytes a run) goes to
    // a folder of its own, as a deployment's log does: written beside the SQLite
    // file, its writes back to the disk delayed the database's syncs and tripled
    // the write-back's p99.
    const std::filesystem::path logFolder = std::filesystem::path(RUNNER_BINARY_DIR) / "bench-server-log";
    std::filesystem::create_directories(logFolder);
    ServerProcess server(binary, databaseAddress, logFolder / "runner-server.log");
    RequestLogTail serverTimes(logFolder / "runner-server.log");

    const std::vector<SignedIn> users = signInSeeded(server.baseUrl(), options.accounts);
    if (users.empty()) {
        std::printf("  no seeded account could sign in: HTTP phase failed\n");
        return false;
    }
    const std::filesystem::path usersFile = folder / "users.txt";
    writeUsersFile(users, usersFile);
    std::printf("  runner-server on %s, %zu accounts signed in; wrk %u threads, %u connections, %u s each\n",
                server.baseUrl().c_str(), users.size(), options.wrkThreads, options.connections, options.seconds);

    constexpr std::size_t healthz = 0, leaderboard = 1, rank = 2, writeback = 4, jumpwrite = 5, mixed = 6;
    const std::array<Scenario, 7> scenarios = {{
        {"healthz", "trivial route (/healthz)"},
        {"leaderboard", "leaderboard (userfetchdb)"},
        {"rank", "rank (userrankdb)"},
        {"record", "record download (userlogdb)"},
        {"writeback", "full write-back after a run"},
        {"jumpwrite", "write-back to a random place"},
        {"mixed", "mixed"},
    }};
    // A short mixed load first warms the server's and the database's caches; its
    // figures are not kept.
    {
        WrkRun warmUp;
        warmUp.url = server.baseUrl();
        warmUp.scenario = "mixed";
        warmUp.usersFile = usersFile.string();
        warmUp.accounts = options.accounts;
        warmUp.threads = options.wrkThreads;
        warmUp.connections = options.connections;
        warmUp.seconds = 3;
        runWrk(warmUp);
    }
    // "server p99": the server's own time (request_log.h), beside wrk's.
    std::printf("  %-34s %12s %9s %9s %11s %8s %9s\n", "route", "requests/s", "p50 ms", "p99 ms", "server p99",
                "ratio", "failures");
    std::array<WrkResult, scenarios.size()> results{};
    bool allRan = true;
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        WrkRun run;
        run.url = server.baseUrl();
        run.scenario = scenarios[i].name;
        run.usersFile = usersFile.string();
        run.accounts = options.accounts;
        run.threads = options.wrkThreads;
        run.connections = options.connections;
        run.seconds = options.seconds;
        serverTimes.next();  // the lines before this scenario
        const std::optional<WrkResult> result = runWrk(run);
        Latencies inServer = serverTimes.next();
        if (!result || result->failures > 0) {
            allRan = false;
        }
        if (!result) {
            std::printf("  %-34s %12s\n", scenarios[i].label, "failed");
            continue;
        }
        results[i] = *result;
        const double trivial = results[healthz].requestsPerSecond;
        std::printf("  %-34s %12.0f %9.3f %9.3f %11.3f %8.2f %9ld\n", scenarios[i].label, result->requestsPerSecond,
                    result->p50Ms, result->p99Ms, inServer.percentile(99), trivial > 0 ? result->requestsPerSecond / trivial : 0.0,
                    result->failures);
    }

    auto target = [&](bool ok, const char* what) { std::printf("  target %-52s %s\n", what, ok ? "met" : "MISSED"); };
    // A scenario that did not run has 0 requests/s, so its targets count as missed.
    auto ran = [&](std::size_t i) { return results[i].requestsPerSecond > 0.0; };
    target(allRan, "every scenario ran without failed requests");
    target(ran(leaderboard) && results[leaderboard].p99Ms < 5.0, "leaderboard p99 < 5 ms");
    target(ran(rank) && results[rank].p99Ms < 5.0, "rank p99 < 5 ms");
    target(ran(writeback) && results[writeback].p99Ms < 20.0, "full write-back p99 < 20 ms");
    target(ran(jumpwrite) && results[jumpwrite].p99Ms < 20.0, "write-back to a random place p99 < 20 ms");
    target(results[mixed].requestsPerSecond >= 5000.0, "mixed load >= 5,000 requests/s");
    target(ran(healthz) && results[leaderboard].requestsPerSecond >= 0.5 * results[healthz].requestsPerSecond,
           "leaderboard throughput >= half the trivial route's");
    // The figures are the result; only a scenario that could not run (or had
    // failed requests) makes the benchmark itself fail.
    return allRan;
}

}  // namespace bench
