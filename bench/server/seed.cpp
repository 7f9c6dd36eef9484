// Seeding the benchmark database (see seed.h).

#include "seed.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace bench {

using namespace server::storage;

// Fills the storage with numbered accounts, built in memory and handed to importAccounts in
// batches of 10000. A name depends only on the account's index, so other code can pick a seeded
// account by number without looking it up. The records come from a generator with a fixed seed,
// which keeps the data comparable between runs.
std::string seededName(std::size_t i) {
    return "bench" + std::to_string(i);
}

double seedAccounts(Storage& storage, std::size_t count, const std::string& passwordHash) {
    constexpr std::size_t batchSize = 10000;
    const auto started = std::chrono::steady_clock::now();
    std::mt19937_64 random(1234567);
    std::uniform_int_distribution<int> kind(0, 9);
    // The parameter is the rate, the reciprocal of the mean, so distances average 800 m.
    std::exponential_distribution<double> metres(1.0 / 800.0);
    std::uniform_int_distribution<std::int32_t> pointsPerMetre(0, 40);
    static const char* const countries[] = {"Germany", "Brazil", "India", "Japan", "Nigeria", "Turkey", "Mexico"};

    std::vector<NewAccount> batch;
    batch.reserve(batchSize);
    for (std::size_t i = 0; i < count;) {
        batch.clear();
        // The inner loop advances i as well, so only the last batch is shorter: 25000 accounts go
        // in as 10000, 10000 and 5000.
        for (std::size_t k = 0; k < batchSize && i < count; ++k, ++i) {
            NewAccount account;
            account.name = seededName(i);
            account.country = countries[i % 7];
            account.passwordHash = passwordHash;
            account.createdAt = 1700000000 + static_cast<std::int64_t>(i);
            account.record[Field::jewel] = 20;
            account.record[Field::slowDownCounter] = 3;
            account.record[Field::rhinoCounter] = 3;
            for (std::size_t c = 0; c < 7; ++c) {
                // Reaches seven fields by offset from challenge1, so they must stay next to each
                // other in the enum.
                account.record.values[static_cast<std::size_t>(Field::challenge1) + c] = 11111;
            }
            if (kind(random) >= 4) {  // six in ten have played
                const auto distance = static_cast<std::int32_t>(metres(random));
                // Rounded down to a multiple of 4: 803 becomes 800.
                account.record[Field::distance] = distance - distance % 4;  // runs cover 4 m a second
                // Uses the unrounded distance and tenths of a point per metre: 803 m with a draw
                // of 15 gives 1204.
                account.record[Field::score] = distance * pointsPerMetre(random) / 10;
                account.record[Field::transfered] = 1;
            }
            batch.push_back(std::move(account));
        }
        storage.importAccounts(batch);
        // i grows by whole batches, so this reports after every twentieth one.
        if (i % 200000 == 0) {
            std::fprintf(stderr, "  seeded %zu accounts\n", i);
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace bench
