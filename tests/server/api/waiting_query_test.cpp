// A request whose query waits in the database holds no network thread: the
// other connections of its loop are served meanwhile. PostgreSQL only, where a
// table lock of another session makes a query wait as long as the test likes.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server/storage/pg_connection.h"
#include "server/storage/storage.h"
#include "server_test_support.h"
#include "support/test_database.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

TEST(WaitingQuery, RanksWaitingForALockHoldNoNetworkThread) {
    TestDatabase database("postgresql");
    if (database.skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set (scripts/test-postgres start)";
    RunningServer server(database.address(), {});
    const std::string base = server.baseAddress();

    // Every rank reads `accounts`, so each waits for this lock; the news line
    // reads another table.
    server::storage::PgConnection holder(database.address());
    holder.run("BEGIN");
    holder.run("LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");

    // More ranks than the server has network threads (two), each on a
    // connection of its own, so that every loop serves one.
    constexpr int ranks = 4;
    std::vector<std::future<Reply>> waiting;
    for (int i = 0; i < ranks; ++i) {
        waiting.push_back(std::async(std::launch::async, [base, i] {
            Client client(base);
            return client.post(ep::rank.path, protocol::nameOnlyForm("runner" + std::to_string(i)));
        }));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::int64_t blocked = 0;
    while (blocked < ranks && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // On this test's own table; the server's rank folder may wait there too.
        blocked = holder.run("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND relation = 'accounts'::regclass")
                      .integer(0, 0);
    }
    EXPECT_GE(blocked, ranks) << "the ranks did not all reach the database";

    auto news = std::async(std::launch::async, [base] {
        Client client(base);
        return client.get(ep::news.path);
    });
    const bool answeredWhileRanksWait = news.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    holder.run("COMMIT");
    EXPECT_TRUE(answeredWhileRanksWait) << "the news line waited for the ranks' network threads";
    EXPECT_EQ(news.get().status, 200);
    for (auto& rank : waiting) {
        const Reply reply = rank.get();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "") << "an unknown name has no rank";
    }
}

TEST(WaitingQuery, ARankFromMemoryIsAnsweredWhileTheReaderWaits) {
    TestDatabase database("postgresql");
    if (database.skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set (scripts/test-postgres start)";
    ServerOptions options;
    options.rankLag = std::chrono::seconds(10);
    options.readThreads = 1;
    RunningServer server(database.address(), options);
    const std::string base = server.baseAddress();
    server::storage::NewAccount account;
    account.country = "Germany";
    account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNo";
    for (const auto& [name, distance] : {std::pair{"ahead", 900}, std::pair{"known", 300}}) {
        account.name = name;
        account.record[server::storage::Field::distance] = distance;
        ASSERT_EQ(server.storage->createAccount(account).status, server::storage::CreateResult::Status::created);
    }
    // Folded and in the process's order within a few rounds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.storage->rankInMemory("known") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(server.storage->rankInMemory("known"), 2) << "the order in memory never held the account";

    // The one reader thread waits in the database: an unknown name is ranked there.
    server::storage::PgConnection holder(database.address());
    holder.run("BEGIN");
    holder.run("LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");
    auto stranger = std::async(std::launch::async, [base] {
        Client client(base);
        return client.post(ep::rank.path, protocol::nameOnlyForm("stranger"));
    });
    std::int64_t blocked = 0;
    while (blocked < 1 && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The rank statements alone: the server's rank folder may wait on the table too.
        blocked = holder
                      .run("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                           "AND query LIKE 'WITH me AS%'")
                      .integer(0, 0);
    }
    EXPECT_EQ(blocked, 1) << "the unknown name's rank did not reach the database";

    auto known = std::async(std::launch::async, [base] {
        Client client(base);
        return client.post(ep::rank.path, protocol::nameOnlyForm("known"));
    });
    const bool answered = known.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    holder.run("COMMIT");
    EXPECT_TRUE(answered) << "the rank in memory waited for the reader thread";
    EXPECT_EQ(known.get().body, "2");
    EXPECT_EQ(stranger.get().body, "") << "an unknown name has no rank";
}

}  // namespace
}  // namespace api_test
