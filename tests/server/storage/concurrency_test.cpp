// Many request threads at once on one storage: creations of the same name,
// write-backs of shared accounts and rank reads, in both backends.

#include <atomic>
#include <random>
#include <thread>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class ConcurrencyTest : public BackendTest {};

TEST_P(ConcurrencyTest, OnlyOneOfManyCreationsOfANameWins) {
    constexpr int threads = 8;
    std::atomic<int> created{0};
    std::atomic<int> taken{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            NewAccount account = newAccount("SameName", "Country" + std::to_string(t));
            const CreateResult result = storage->createAccount(account);
            (result.status == CreateResult::Status::created ? created : taken)++;
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(created.load(), 1);
    EXPECT_EQ(taken.load(), threads - 1);
    EXPECT_EQ(storage->accountCount(), 1U);
    EXPECT_EQ(storage->checkIntegrity(), "");
}

TEST_P(ConcurrencyTest, MixedWritesAndReadsLeaveAConsistentTree) {
    for (int i = 0; i < 20; ++i) {
        create(*storage, "Shared" + std::to_string(i), i, i);
    }
    constexpr int threads = 8;
    constexpr int operations = 60;
    std::atomic<int> errors{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            std::uniform_int_distribution<int> pick(0, 19);
            std::uniform_int_distribution<std::int32_t> value(0, 30);
            try {
                for (int op = 0; op < operations; ++op) {
                    const std::string shared = "Shared" + std::to_string(pick(random));
                    switch (op % 4) {
                        case 0:
                            storage->updateFields(shared, std::vector<FieldValue>{{Field::distance, value(random)},
                                                                                  {Field::score, value(random)}});
                            break;
                        case 1:
                            if (!storage->rank(shared)) {
                                ++errors;
                            }
                            break;
                        case 2:
                            create(*storage, "Own" + std::to_string(t) + "_" + std::to_string(op), value(random),
                                   value(random));
                            break;
                        default:
                            if (storage->leaderboard(100).size() < 20) {
                                ++errors;
                            }
                            break;
                    }
                }
            } catch (const Error& error) {
                ADD_FAILURE() << error.what();
                ++errors;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(storage->accountCount(), 20U + threads * operations / 4);
    EXPECT_EQ(storage->checkIntegrity(), "");
    // The ranks are a permutation of 1..n once the writers are done.
    std::vector<bool> seen(storage->accountCount() + 1, false);
    for (const LeaderboardRow& row : storage->leaderboard(1000)) {
        const std::int64_t rank = *storage->rank(row.name);
        ASSERT_GE(rank, 1);
        ASSERT_LT(static_cast<std::size_t>(rank), seen.size());
        EXPECT_FALSE(seen[static_cast<std::size_t>(rank)]) << rank;
        seen[static_cast<std::size_t>(rank)] = true;
    }
}

// Writes that arrive together may share one commit; one that fails must take
// none of the others down with it, and must leave nothing of its own.
TEST_P(ConcurrencyTest, AFailingWriteAmongManyFailsAlone) {
    constexpr int threads = 8;
    constexpr int rounds = 25;
    std::atomic<int> wrongOutcomes{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                if (t % 2 == 0) {
                    const CreateResult result = storage->createAccount(
                        newAccount("Good" + std::to_string(t) + "_" + std::to_string(round)));
                    if (result.status != CreateResult::Status::created) {
                        ++wrongOutcomes;
                    }
                } else {
                    try {
                        // No account 999999: the session's reference to it fails.
                        storage->createSession(999999, "bad" + std::to_string(t) + "_" + std::to_string(round), 10,
                                               0);
                        ++wrongOutcomes;
                    } catch (const Error&) {
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(wrongOutcomes.load(), 0);
    EXPECT_EQ(storage->accountCount(), static_cast<std::size_t>(threads / 2 * rounds));
    for (int t = 0; t < threads; t += 2) {
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(storage->findAccount("Good" + std::to_string(t) + "_" + std::to_string(round)));
        }
    }
    EXPECT_EQ(storage->checkIntegrity(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrencyTest, ::testing::ValuesIn(backends));

}  // namespace
