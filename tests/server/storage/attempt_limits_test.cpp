// Attempt counts taken atomically (sign-ins, creations, suggestions) and the
// size cap of the stored suggestions, in both backends.

#include <atomic>
#include <thread>
#include <vector>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class AttemptLimitsTest : public BackendTest {};

// Many threads take from one count at once, each through its own storage (on
// PostgreSQL: its own connections, as a second server process would have).
int takenConcurrently(const TestDatabase& database, const std::vector<AttemptLimit>& limits, int tries, int storages) {
    std::vector<std::unique_ptr<Storage>> opened;
    for (int i = 0; i < storages; ++i) {
        Options options;
        options.connections = 4;
        opened.push_back(database.open(options));
    }
    std::atomic<int> taken{0};
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            Storage& storage = *opened[static_cast<std::size_t>(t % storages)];
            while (next.fetch_add(1) < tries) {
                if (storage.takeAttempts(limits, 5000)) ++taken;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    return taken.load();
}

TEST_P(AttemptLimitsTest, AtOnceNoMoreThanTheLimitAreTaken) {
    // The probe's figures: 60 guesses at one name (limit 10), and 400 from one
    // address (limit 100), all sent at once.
    struct Case {
        int limit;
        int tries;
    };
    for (const Case c : {Case{10, 60}, Case{100, 400}}) {
        const std::vector<AttemptLimit> limits = {{"name:target" + std::to_string(c.limit), c.limit, 600}};
        // PostgreSQL is shared by server processes; a SQLite file has one.
        const int storages = GetParam() == "postgresql" ? 2 : 1;
        EXPECT_EQ(takenConcurrently(*database, limits, c.tries, storages), c.limit) << c.limit;
        EXPECT_EQ(storage->failedSignIns(limits[0].key, 5000), c.limit);
    }
}

TEST_P(AttemptLimitsTest, BothCountsOrNeither) {
    const std::vector<AttemptLimit> both = {{"name:a", 2, 600}, {"addr:192.0.2.1", 3, 600}};
    EXPECT_TRUE(storage->takeAttempts(both, 1000));
    EXPECT_TRUE(storage->takeAttempts(both, 1000));
    // The name is used up: the address's count is not touched by the refusal.
    EXPECT_FALSE(storage->takeAttempts(both, 1000));
    EXPECT_EQ(storage->failedSignIns("addr:192.0.2.1", 1000), 2);
    const std::vector<AttemptLimit> other = {{"name:b", 2, 600}, {"addr:192.0.2.1", 3, 600}};
    EXPECT_TRUE(storage->takeAttempts(other, 1000));
    EXPECT_FALSE(storage->takeAttempts(other, 1000)) << "the address is used up now";
    EXPECT_EQ(storage->failedSignIns("name:b", 1000), 1);
}

TEST_P(AttemptLimitsTest, AWindowPassesAndAGivenBackAttemptCountsNoMore) {
    const std::vector<AttemptLimit> limit = {{"create:198.51.100.4", 2, 60}};
    EXPECT_TRUE(storage->takeAttempts(limit, 1000));
    EXPECT_TRUE(storage->takeAttempts(limit, 1010));
    EXPECT_FALSE(storage->takeAttempts(limit, 1059));
    storage->returnAttempt(limit[0].key, 1059);
    EXPECT_TRUE(storage->takeAttempts(limit, 1059));
    EXPECT_FALSE(storage->takeAttempts(limit, 1059));
    // The window opened at 1000 ends at 1060; the next one starts fresh.
    EXPECT_TRUE(storage->takeAttempts(limit, 1060));
    EXPECT_TRUE(storage->takeAttempts(limit, 1061));
    EXPECT_FALSE(storage->takeAttempts(limit, 1062));
    // Giving back never goes below nothing.
    for (int i = 0; i < 5; ++i) storage->returnAttempt(limit[0].key, 1062);
    EXPECT_EQ(storage->failedSignIns(limit[0].key, 1062), 0);
}

TEST_P(AttemptLimitsTest, SuggestionsStopAtTheirTotalSize) {
    // 10 + 5 bytes each ("suggestion" and "guest").
    const Suggestion one{std::string("guest"), "suggestion", 1};
    EXPECT_TRUE(storage->addSuggestion(one, 45));
    EXPECT_TRUE(storage->addSuggestion(one, 45));
    EXPECT_TRUE(storage->addSuggestion(one, 45));
    EXPECT_FALSE(storage->addSuggestion(one, 45));
    EXPECT_FALSE(storage->addSuggestion({std::nullopt, "x", 2}, 45));
    EXPECT_EQ(storage->suggestions().size(), 3u);
    // A higher cap takes more; the total is kept across reopening the database.
    storage.reset();
    storage = database->open();
    EXPECT_TRUE(storage->addSuggestion({std::nullopt, "x", 2}, 46));
    EXPECT_FALSE(storage->addSuggestion({std::nullopt, "x", 2}, 46));
    EXPECT_EQ(storage->suggestions().size(), 4u);
}

TEST_P(AttemptLimitsTest, SuggestionsAtOnceNeverPassTheCap) {
    std::atomic<int> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                if (storage->addSuggestion({std::nullopt, std::string(100, 's'), 3}, 2000)) ++stored;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(stored.load(), 20);
    EXPECT_EQ(storage->suggestions().size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Backends, AttemptLimitsTest, ::testing::ValuesIn(backends));

}  // namespace
