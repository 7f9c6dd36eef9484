// bench_hashing: how many sign-ins and creations a second runner-server
// manages, beside what argon2id itself reaches on every core of this machine,
// measured in one run so that both meet the same load.
//
//   1. libsodium's crypto_pwhash_str_verify at the server's cost (64 MiB, 2
//      passes) on one process per core (the library's own ceiling: processes
//      share no memory map) and on one thread per core in one process;
//   2. the server's PasswordHasher on as many threads (its code, in process);
//   3. the real runner-server (SQLite) over loopback: sign-ins with the right
//      password, then creations of new accounts, from twice as many clients as
//      cores, with its limits opened wide.
// Target: sign-ins and creations at least half of the better rate of (1).

#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"
#include "server/auth/password_hasher.h"
#include "server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto phase = std::chrono::seconds(5);

// Runs `work` on `threads` threads for the phase; calls of it that returned true, per second.
double perSecond(unsigned threads, const std::function<bool(unsigned thread, unsigned round)>& work) {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    const auto started = Clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (unsigned round = 0; !stop.load(); ++round) {
                if (work(t, round)) ++done;
            }
        });
    }
    std::this_thread::sleep_for(phase);
    stop = true;
    for (std::thread& worker : workers) worker.join();
    const std::chrono::duration<double> took = Clock::now() - started;
    return static_cast<double>(done.load()) / took.count();
}

// The same on `processes` child processes, one thread each.
double perSecondInProcesses(unsigned processes, const std::function<bool()>& work) {
    std::vector<std::pair<pid_t, int>> children;
    const auto started = Clock::now();
    for (unsigned p = 0; p < processes; ++p) {
        int fds[2];
        if (pipe(fds) != 0) return 0;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::uint64_t done = 0;
            const auto until = Clock::now() + phase;
            while (Clock::now() < until) done += work() ? 1 : 0;
            [[maybe_unused]] const ssize_t written = write(fds[1], &done, sizeof done);
            _exit(0);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    std::uint64_t total = 0;
    for (const auto& [pid, fd] : children) {
        std::uint64_t done = 0;
        if (read(fd, &done, sizeof done) == sizeof done) total += done;
        close(fd);
        waitpid(pid, nullptr, 0);
    }
    const std::chrono::duration<double> took = Clock::now() - started;
    return static_cast<double>(total) / took.count();
}

std::string form(const std::string& name, const std::string& password) {
    return "name=" + name + "&ps=" + password;
}

}  // namespace

int main() {
    if (sodium_init() < 0) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::string password = "benchpass1";
    std::printf("== argon2id at 64 MiB, 2 passes, on %u cores, %lld s a phase\n", cores,
                static_cast<long long>(phase.count()));

    char stored[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(stored, password.c_str(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        std::fprintf(stderr, "no memory for a hash\n");
        return 1;
    }
    const double libraryProcesses = perSecondInProcesses(cores, [&] {
        return crypto_pwhash_str_verify(stored, password.c_str(), password.size()) == 0;
    });
    const double libraryThreads = perSecond(cores, [&](unsigned, unsigned) {
        return crypto_pwhash_str_verify(stored, password.c_str(), password.size()) == 0;
    });
    const double library = std::max(libraryProcesses, libraryThreads);
    server::auth::PasswordHasher hasher(server::auth::HashCost::interactive, cores);
    const double inProcess = perSecond(cores, [&](unsigned, unsigned) { return hasher.verify(stored, password); });

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "runner-bench-hashing";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    double signIns = 0;
    double creations = 0;
    {
        const bench::ServerProcess server(RUNNER_SERVER_BINARY, "sqlite:" + (folder / "server.sqlite").string(),
                                          folder / "server.log",
                                          {"--creations-per-address", "0", "--sign-ins-per-address", "1000000",
                                           "--sign-ins-per-name", "1000000"});
        const std::string base = server.baseUrl();
        const unsigned clients = 2 * cores;
        for (unsigned c = 0; c < clients; ++c) {
            bench::httpPostForm(base + "userseditingdb.php",
                                "name=hasher" + std::to_string(c) +
                                    "&distance=0&country=Peru&ps=" + password +
                                    "&jewel=20&slow=3&rhino=3&score=0&transfered=0&challenge1=11111&challenge2=11111"
                                    "&challenge3=11111&challenge4=11111&challenge5=11111&challenge6=11111"
                                    "&challenge7=11111");
        }
        signIns = perSecond(clients, [&](unsigned c, unsigned) {
            const bench::HttpReply reply =
                bench::httpPostForm(base + "userlogdb.php", form("hasher" + std::to_string(c), password));
            return reply.status == 200 && reply.body.find("\"token\"") != std::string::npos;
        });
        creations = perSecond(clients, [&](unsigned c, unsigned round) {
            const bench::HttpReply reply = bench::httpPostForm(
                base + "userseditingdb.php",
                "name=made" + std::to_string(c) + "x" + std::to_string(round) + "&distance=0&country=Peru&ps=" +
                    password +
                    "&jewel=20&slow=3&rhino=3&score=0&transfered=0&challenge1=11111&challenge2=11111"
                    "&challenge3=11111&challenge4=11111&challenge5=11111&challenge6=11111&challenge7=11111");
            return reply.status == 200;
        });
    }
    std::filesystem::remove_all(folder);

    std::printf("  %-44s %10s %8s\n", "what", "per second", "ratio");
    std::printf("  %-44s %10.1f %8.2f\n", "libsodium, one process per core", libraryProcesses,
                libraryProcesses / library);
    std::printf("  %-44s %10.1f %8.2f\n", "libsodium, one thread per core in one process", libraryThreads,
                libraryThreads / library);
    std::printf("  %-44s %10.1f %8.2f\n", "the server's PasswordHasher (in process)", inProcess, inProcess / library);
    std::printf("  %-44s %10.1f %8.2f\n", "runner-server sign-ins over HTTP", signIns, signIns / library);
    std::printf("  %-44s %10.1f %8.2f\n", "runner-server creations over HTTP", creations, creations / library);
    // The hashing queue holds 64 requests per hashing thread; the last of a full
    // queue waits this long for its turn.
    const double queue = 64.0 * cores;
    std::printf("  a full hashing queue (%.0f requests) waits %.1f s at the measured sign-in rate\n", queue,
                signIns > 0 ? queue / signIns : 0.0);
    const bool met = signIns >= library / 2 && creations >= library / 2;
    std::printf("  target sign-ins and creations >= half the library's rate   %s\n", met ? "met" : "MISSED");
    return 0;
}
