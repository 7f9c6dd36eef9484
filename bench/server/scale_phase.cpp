// The scale phase of bench_server (see scale_phase.h). Every process and the
// balancer run on this machine, so the figures show how far more processes
// help while they share its cores with each other, PostgreSQL and wrk.

#include "scale_phase.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "http_client.h"
#include "http_phase.h"
#include "server_process.h"
#include "wrk_runner.h"

namespace bench {
namespace {

// Compares the throughput of 1, 2 and 4 server processes behind one HAProxy. Each round starts its
// servers, writes their ports into a configuration, forks the balancer and waits until /healthz
// answers through it, then runs wrk twice and keeps only the second result. The user tokens go
// into a file that later rounds reuse, and the first round to give a result is the base of the
// printed ratios. Servers and balancer belong to the round's scope, so each round ends its own
// processes before the next begins.
const char* haproxyBinary() {
    for (const char* path : {"/usr/sbin/haproxy", "/usr/bin/haproxy"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return nullptr;
}

// HAProxy in front of the given ports, as scripts/cluster configures it.
class Balancer {
public:
    // The port is chosen before the configuration is written, because the frontend's bind line
    // needs it.
    Balancer(const std::filesystem::path& folder, const std::vector<std::uint16_t>& backends)
        : port_(freeLoopbackPort()) {
        const std::filesystem::path config = folder / "haproxy.cfg";
        {
            // The inner scope closes the stream, so the whole configuration is on disk before the
            // child reads it.
            std::ofstream out(config);
            // Connections are counted per source address, and one that brings its source above 128
            // is rejected; wrk's all come from this machine. A backend is checked every 500 ms,
            // leaves the rotation after two failures and returns after one success.
            out << "global\n  maxconn 8000\ndefaults\n  mode http\n  timeout connect 2s\n  timeout client 30s\n"
                   "  timeout server 30s\n  timeout http-request 5s\n  option http-keep-alive\n  retries 2\n"
                   "  option redispatch\nfrontend game\n  bind 127.0.0.1:"
                << port_
                << "\n  stick-table type ip size 100k expire 60s store conn_cur\n  tcp-request connection track-sc0 src\n"
                   "  tcp-request connection reject if { sc_conn_cur(0) gt 128 }\n"
                   "  http-request set-header X-Real-IP %[src]\n  default_backend servers\nbackend servers\n"
                   "  balance roundrobin\n  option httpchk GET /healthz\n  default-server inter 500ms fall 2 rise 1\n";
            for (std::size_t i = 0; i < backends.size(); ++i) {
                out << "  server s" << i << " 127.0.0.1:" << backends[i] << " check\n";
            }
        }
        const std::string log = (folder / "haproxy.log").string();
        // The child's freopen would write out what this process's stdout still
        // buffers (the figures printed so far) a second time.
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "w", stderr);
            // -db keeps HAProxy in the foreground, so pid_ stays the process that the destructor
            // signals and waits for.
            execl(haproxyBinary(), "haproxy", "-db", "-f", config.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers the
            // child inherited from the benchmark.
            _exit(127);
        }
    }
    ~Balancer() {
        // A failed fork leaves -1 here, and kill(-1) would signal every process this user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, so HAProxy is gone before the round's servers are stopped.
            waitpid(pid_, nullptr, 0);
        }
    }
    Balancer(const Balancer&) = delete;
    Balancer& operator=(const Balancer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool answers() const {
        // Up to 100 tries with 100 ms between them, so about 10 s plus the time of the requests. A
        // 200 needs the balancer and a server behind it to respond.
        for (int i = 0; i < 100; ++i) {
            if (httpGet(baseUrl() + "healthz").status == 200) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace

bool measureScale(const std::string& databaseAddress, const Options& options) {
    const std::filesystem::path binary = RUNNER_SERVER_BINARY;
    // Checked before any fork, since execl in the Balancer needs a real path.
    if (haproxyBinary() == nullptr || !std::filesystem::exists(binary)) {
        std::printf("  scale: haproxy or runner-server missing, skipped\n");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(RUNNER_BINARY_DIR) / "bench-server-log";
    std::filesystem::create_directories(folder);
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    std::printf("  scale: mixed load through HAProxy, wrk %u threads, %u connections, %u s; %u cores\n",
                options.wrkThreads, options.connections, options.seconds, cores);
    // As an operator would start several processes on one machine: each with
    // its share of the network threads and of the database connections.
    std::printf("  each of P processes: --threads %u/P --db-connections %u/P\n", cores, 2 * cores);
    std::printf("  %-10s %12s %9s %9s %9s\n", "processes", "requests/s", "p50 ms", "p99 ms", "ratio");
    const std::filesystem::path usersFile = folder / "scale-users.txt";
    // Requests per second of the first round that gave a result; empty until then.
    std::optional<double> single;
    bool ok = true;
    for (const unsigned processes : {1U, 2U, 4U}) {
        std::vector<std::unique_ptr<ServerProcess>> servers;
        std::vector<std::uint16_t> ports;
        for (unsigned i = 0; i < processes; ++i) {
            // The constructor returns only once the server answers, and throws otherwise. The
            // shares are divided but have lower limits: 8 cores and 4 processes give 2 threads and
            // 4 connections each, while 4 cores and 4 processes would give 1 and 2, raised to 2
            // and 4. The pointer is needed because a ServerProcess cannot be copied or moved.
            servers.push_back(std::make_unique<ServerProcess>(
                binary, databaseAddress,
                folder / ("scale-" + std::to_string(processes) + "-" + std::to_string(i) + ".log"),
                std::vector<std::string>{"--trust-proxy", "--threads", std::to_string(std::max(2U, cores / processes)),
                                         "--db-connections", std::to_string(std::max(4U, 2 * cores / processes))}));
            ports.push_back(servers.back()->port());
        }
        // Still empty after a failed first round, in which case the next round signs in again.
        if (!single) {
            // The sessions are in the database: tokens from one process serve all.
            if (!writeUsersFile(signInSeeded(servers.front()->baseUrl(), options.accounts), usersFile)) {
                return false;
            }
        }
        // Declared after the servers and so destroyed before them: the balancer stops while its
        // backends still run.
        const Balancer balancer(folder, ports);
        if (!balancer.answers()) {
            std::printf("  %-10u %12s\n", processes, "no balancer");
            ok = false;
            // Leaving the iteration still runs the destructors, so a failed round cleans up its
            // processes and the larger counts are still tried.
            continue;
        }
        WrkRun run;
        run.url = balancer.baseUrl();
        run.scenario = "mixed";
        run.usersFile = usersFile.string();
        run.accounts = options.accounts;
        run.threads = options.wrkThreads;
        run.connections = options.connections;
        run.seconds = 3;
        runWrk(run);  // warms every process's connections and caches
        run.seconds = options.seconds;
        const std::optional<WrkResult> result = runWrk(run);
        if (!result) {
            std::printf("  %-10u %12s\n", processes, "failed");
            ok = false;
            continue;
        }
        if (!single) {
            single = result->requestsPerSecond;
        }
        // A base of 8000 requests/s and a result of 12000 print a ratio of 1.50; a base of zero
        // prints 0.00 instead of dividing by it.
        std::printf("  %-10u %12.0f %9.3f %9.3f %9.2f%s\n", processes, result->requestsPerSecond, result->p50Ms,
                    result->p99Ms, *single > 0 ? result->requestsPerSecond / *single : 0.0,
                    result->failures > 0 ? "  (with failed requests)" : "");
        // A round with failed requests keeps its row in the table but makes the phase return
        // false.
        ok = ok && result->failures == 0;
    }
    return ok;
}

}  // namespace bench
