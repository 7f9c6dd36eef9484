// Timing the storage's operations directly (see storage_phase.h).

#include "storage_phase.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "latency.h"
#include "seed.h"

namespace bench {
namespace {

using namespace server::storage;

using Operation = std::function<void(std::mt19937_64&)>;

// Runs `operation` `calls` times on each of `threads` threads; returns the samples.
Latencies timeOperation(const Operation& operation, unsigned threads, std::size_t calls) {
    Latencies all;
    std::mutex merge;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference, which holds because all threads are joined before the function
        // returns.
        workers.emplace_back([&, t] {
            // Each thread has its own seed, so the threads draw different accounts but repeat them
            // from run to run.
            std::mt19937_64 random(t + 99);
            // Samples stay local until the thread is done, so no lock is taken between timed
            // calls.
            Latencies mine;
            for (std::size_t i = 0; i < calls; ++i) {
                const auto start = std::chrono::steady_clock::now();
                operation(random);
                // The time covers the whole operation, including its random draws and the building
                // of the name.
                mine.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::lock_guard lock(merge);
            all.merge(mine);
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return all;
}

}  // namespace

void measureStorage(Storage& storage, std::size_t accounts, unsigned threads) {
    // Both bounds are inclusive. accounts must be at least 1, as 0 - 1 would wrap to the largest
    // size_t.
    std::uniform_int_distribution<std::size_t> anyAccount(0, accounts - 1);
    std::uniform_int_distribution<std::int32_t> metres(0, 4000);
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"rank", [&](std::mt19937_64& r) { storage.rank(seededName(anyAccount(r))); }},
        {"leaderboard(100)", [&](std::mt19937_64&) { storage.leaderboard(100); }},
        {"find account", [&](std::mt19937_64& r) { storage.findAccount(seededName(anyAccount(r))); }},
        {"session check", [&](std::mt19937_64& r) { storage.sessionValid(seededName(anyAccount(r)), "none", 0); }},
        {"full write-back",
         [&](std::mt19937_64& r) {
             std::vector<FieldValue> values;
             for (Field field : allFields()) {
                 // Distance and score come from separate draws, up to 4000 and 12000; every other
                 // field is written as 1.
                 values.push_back({field, field == Field::distance ? metres(r) : field == Field::score ? metres(r) * 3 : 1});
             }
             storage.updateFields(seededName(anyAccount(r)), values);
         }},
    };
    std::printf("  %-18s %8s %10s %10s %10s\n", "storage operation", "threads", "calls", "p50 ms", "p99 ms");
    // First without concurrency, then with the requested number of threads, so the two rows of an
    // operation show what contention costs.
    for (unsigned t : {1U, threads}) {
        for (const auto& [name, operation] : operations) {
            // Calls are per thread: one thread gives 2000 samples, 16 threads give 8000.
            const std::size_t calls = t == 1 ? 2000 : 500;
            // Not const, because percentile() sorts the samples in place.
            Latencies samples = timeOperation(operation, t, calls);
            std::printf("  %-18s %8u %10zu %10.3f %10.3f\n", name, t, samples.count(), samples.percentile(50),
                        samples.percentile(99));
        }
    }
}

}  // namespace bench
