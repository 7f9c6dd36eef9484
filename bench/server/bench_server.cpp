// bench_server: the game server under load, on loopback, for each backend.
//
// For SQLite and for PostgreSQL in turn: seed a fresh database with 1,000,000
// accounts, time the storage's own operations, then start the real runner-server
// on it and drive it with wrk (64 keep-alive connections, bounded in time) on
// the leaderboard, the rank, the record download, the full write-back (as after
// a run: points up, best distance now and then; and, as a worst case, to a random
// place of the board), a mixed load and the trivial /healthz route, whose rate is
// the transport's own limit.
//
//   bench_server [--accounts N] [--backend sqlite|postgresql|both]
//                [--seconds S] [--connections C] [--storage-only] [--reuse] [--scale]
//
// --scale: for PostgreSQL, the mixed load again through HAProxy over 1, 2 and 4
// runner-server processes on the one database (scale_phase.h).
//
// PostgreSQL: the cluster of RUNNER_TEST_PG_URL, or a throwaway one started
// with scripts/test-postgres for the run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench_options.h"
#include "http_phase.h"
#include "pg_cluster.h"
#include "scale_phase.h"
#include "seed.h"
#include "settle.h"
#include "storage_phase.h"

namespace {

using namespace server::storage;

bool runBackend(const std::string& backend, const bench::Options& options) {
    std::string address;
    bench::PgCluster cluster;
    if (backend == "sqlite") {
        const std::filesystem::path folder = std::filesystem::path(RUNNER_BINARY_DIR) / "bench-server-data";
        if (!options.reuse) {
            std::filesystem::remove_all(folder);
        }
        std::filesystem::create_directories(folder);
        address = "sqlite:" + (folder / "bench.sqlite").string();
    } else {
        const std::optional<std::string> pg =
            options.reuse ? cluster.database("runner_bench") : cluster.freshDatabase("runner_bench");
        if (!pg) {
            std::printf("postgresql: no cluster available, skipped\n");
            return true;
        }
        address = *pg;
    }

    std::printf("== %s: %zu accounts\n", backend.c_str(), options.accounts);
    const std::string passwordHash = bench::benchPasswordHash();
    {
        auto storage = Storage::open(address);
        if (options.reuse && storage->accountCount() == options.accounts) {
            std::printf("  reusing the database seeded before\n");
        } else {
            if (storage->accountCount() != 0) {
                throw std::runtime_error("the database to reuse holds another number of accounts");
            }
            const double seconds = bench::seedAccounts(*storage, options.accounts, passwordHash);
            std::printf("  seeded in %.1f s (%.0f accounts/s)\n", seconds,
                        static_cast<double>(options.accounts) / seconds);
        }
    }
    bench::settleDatabase(address);
    {
        auto storage = Storage::open(address);
        bench::measureStorage(*storage, options.accounts, std::max(2U, std::thread::hardware_concurrency()));
    }
    if (options.storageOnly) {
        return true;
    }
    bool ok = bench::measureHttp(address, options);
    if (options.scale && backend == "postgresql") {
        ok = bench::measureScale(address, options) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Options> options = bench::parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    bool ok = true;
    try {
        for (const std::string& backend : options->backends) {
            ok = runBackend(backend, *options) && ok;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_server: %s\n", error.what());
        return 1;
    }
    return ok ? 0 : 1;
}
