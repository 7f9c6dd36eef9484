// The real runner-server on PostgreSQL when the database drops its
// connections, as a restart of the database does: no request fails on a
// pooled connection that went stale meanwhile, /healthz stays (or at once
// becomes again) 200, and requests caught on a link as it goes get 503, never
// 500, with no answered write lost.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
using test_support::ServerProcess;

class PgReconnect : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>("postgresql");
        // The skip returns from SetUp and the test body does not run, so the server stays null.
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        // A name of its own, so the test drops only this server's connections.
        application = "runner_" + test_support::uniqueSuffix();
        // The parameter is added with "&", which relies on the database address already having a
        // query part.
        server = std::make_unique<ServerProcess>(database->address() + "&application_name=" + application);
        ASSERT_TRUE(server->running()) << server->log();
    }
    // What a restart of the database does to every connection of the server.
    void dropServerConnections() const {
        // The function only signals each backend and does not wait for it to end, so callers pause
        // before they count on the links being gone.
        database->rawExecute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                             application + "'");
    }
    std::unique_ptr<TestDatabase> database;
    std::string application;
    std::unique_ptr<ServerProcess> server;
};

// The token comes from the creation reply; write-backs and record downloads have to send it along
// with the name.
struct Player {
    std::string name;
    std::string token;
};

// Makes "linked0", "linked1" and so on over HTTP. Names repeat from call to call, so one database
// takes one call. The checks are EXPECT because ASSERT works only in functions returning void.
std::vector<Player> createPlayers(const std::string& base, int count) {
    Client client(base);
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        const std::string name = "linked" + std::to_string(i);
        const Reply created = client.post(ep::create.path, protocol::creationForm(name, "Peru", "secret12"),
                                          {"X-Real-IP: 192.0.2." + std::to_string(i)});
        EXPECT_EQ(created.status, 200) << created.body;
        // A reply that can't be read leaves an empty token, so the player stays in the list and
        // the indexes used by the tests remain valid.
        players.push_back({name, protocol::readCreationReply(created.body).value_or("")});
    }
    return players;
}

// Sends one end-of-run write with the score as its only value and returns the bare HTTP status, so
// callers can tell 200 from 503.
long writeBack(Client& client, const Player& player, std::int32_t score) {
    return client
        .post(ep::writeBack.path,
              writeBackFields(protocol::WriteBackOrder::endOfRun, player.name, {{"score", score}}, player.token))
        .status;
}

TEST_F(PgReconnect, NoRequestFailsOnAConnectionThatWentStale) {
    const std::vector<Player> players = createPlayers(server->baseAddress(), 4);
    // Many connections in the pool: requests from several clients at once.
    std::vector<std::thread> warmers;
    // Twelve threads share four players, three to each, and make 120 writes in all. What matters
    // is that they overlap, so that the server needs several database connections at once.
    for (int t = 0; t < 12; ++t) {
        warmers.emplace_back([&, t] {
            Client client(server->baseAddress());
            for (int i = 0; i < 10; ++i) writeBack(client, players[static_cast<std::size_t>(t % 4)], i);
        });
    }
    // With every warmer finished, no request is under way when the links are cut; they go stale
    // while idle, which is the case tested here.
    for (std::thread& warmer : warmers) warmer.join();

    dropServerConnections();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The probe saw one 500 for each stale connection, about 26 in all.
    Client client(server->baseAddress());
    int failed = 0;
    // 40 rounds of four requests make 160, well above the number of pooled connections the warmers
    // can have caused, so stale ones have every chance to be picked.
    for (int i = 0; i < 40; ++i) {
        const Player& player = players[static_cast<std::size_t>(i % 4)];
        // Elements of a braced list are evaluated from left to right, so the four requests go out
        // one after another: a write, two reads and the health check.
        const long statuses[] = {
            writeBack(client, player, 1000 + i),
            client.post(ep::record.path, protocol::recordDownloadForm(player.name, player.token)).status,
            client.post(ep::rank.path, {{"name", player.name}}).status,
            client.get("healthz").status,
        };
        for (const long status : statuses) failed += status == 200 ? 0 : 1;
    }
    EXPECT_EQ(failed, 0) << server->log();
    const Reply last = client.post(ep::record.path, protocol::recordDownloadForm(players[3].name, players[3].token));
    const auto record = protocol::readRecord(last.body);
    ASSERT_TRUE(record);
    // Player 3 is served whenever i % 4 is 3, the last time at i = 39, so the final score is 1000
    // + 39.
    EXPECT_EQ(record->integer("score"), 1039);
}

TEST_F(PgReconnect, RequestsCaughtAsLinksGoGet503AndNoAnsweredWriteIsLost) {
    const std::vector<Player> players = createPlayers(server->baseAddress(), 4);
    // One slot per player and one writer per slot. Together the two arrays bound what the database
    // may hold: at least the last score answered with 200, at most the last one sent.
    std::array<std::atomic<std::int32_t>, 4> lastAcknowledged{};
    std::array<std::atomic<std::int32_t>, 4> lastSent{};
    std::atomic<int> ok{0}, unavailable{0}, other{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (std::size_t p = 0; p < players.size(); ++p) {
        writers.emplace_back([&, p] {
            Client client(server->baseAddress());
            // Scores only rise, so comparing the stored one with the two bounds shows whether a
            // write was lost. The upper limit ends the loop even if stop were never set.
            for (std::int32_t score = 1; !stop.load() && score < 100000; ++score) {
                // Noted before the request goes out: a write may be stored although its answer is
                // lost, and a score noted afterwards would then be below the stored one.
                lastSent[p] = score;
                const long status = writeBack(client, players[p], score);
                if (status == 200) {
                    lastAcknowledged[p] = score;
                    ++ok;
                } else {
                    (status == 503 ? unavailable : other)++;
                }
            }
        });
    }
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        dropServerConnections();
    }
    // Leaves the writers time to go on after the last cut, so recovery is exercised too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    // The bounds are final only once the writers have ended. No assertion stands between their
    // start and this join, since an early return would destroy joinable threads.
    for (std::thread& writer : writers) writer.join();
    EXPECT_GT(ok.load(), 0);
    EXPECT_EQ(other.load(), 0) << "a lost link is 503, never 500\n" << server->log();
    Client client(server->baseAddress());
    EXPECT_EQ(client.get("healthz").status, 200);
    for (std::size_t p = 0; p < players.size(); ++p) {
        const Reply reply = client.post(ep::record.path, protocol::recordDownloadForm(players[p].name, players[p].token));
        const auto record = protocol::readRecord(reply.body);
        ASSERT_TRUE(record);
        // A record without a score becomes -1, which is below every possible bound and so fails
        // the next check.
        const std::int32_t score = record->integer("score").value_or(-1);
        // A 503 leaves open whether the write was stored. With 41 answered and 42 caught by a cut,
        // both 41 and 42 are right; 40 would be a lost write.
        EXPECT_GE(score, lastAcknowledged[p].load()) << players[p].name;
        EXPECT_LE(score, lastSent[p].load()) << players[p].name;
    }
}

// A database of its own in the test cluster, that the test can make refuse
// every connection for a while: what a restart of PostgreSQL looks like to the
// server, without stopping the cluster the other tests use.
class PgOutage : public ::testing::Test {
protected:
    void SetUp() override {
        const char* url = std::getenv("RUNNER_TEST_PG_URL");
        if (url == nullptr || *url == '\0') GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        admin = url;
        const std::size_t from = admin.find("///");
        const std::size_t to = admin.find('?', from);
        if (from == std::string::npos || to == std::string::npos) GTEST_SKIP() << "an address of another form";
        // Set only after the skips above, so a name that is still empty tells TearDown, which runs
        // after a skip as well, that there is nothing to drop.
        name = "runner_outage_" + test_support::uniqueSuffix();
        test_support::pgExecute(admin, "CREATE DATABASE " + name);
        address = admin.substr(0, from + 3) + name + admin.substr(to);
    }
    void TearDown() override {
        if (name.empty()) return;
        // The server goes first, so that it can't open new connections while its database is being
        // dropped.
        server.reset();
        // A test that ended between goDown() and comeBack() left connections barred.
        test_support::pgExecute(admin, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
        // PostgreSQL can't drop the database a session is connected to, so this runs through the
        // admin address. FORCE ends any sessions that are left, which would otherwise make the
        // drop fail.
        test_support::pgExecute(admin, "DROP DATABASE " + name + " WITH (FORCE)");
    }
    void goDown() const {
        // New connections are barred before the old ones are ended; the other way round the server
        // could reconnect in between. Barring alone is not enough, as it leaves open sessions
        // untouched.
        test_support::pgExecute(admin, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
        test_support::pgExecute(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                           name + "'");
    }
    // Only lifts the bar. The server has to notice and reconnect by itself.
    void comeBack() const { test_support::pgExecute(admin, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true"); }

    std::string admin;
    std::string name;
    std::string address;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(PgOutage, WhileTheDatabaseIsDownRequestsGet503AndAfterwardsEverythingIsBack) {
    server = std::make_unique<ServerProcess>(address);
    ASSERT_TRUE(server->running()) << server->log();
    const std::vector<Player> players = createPlayers(server->baseAddress(), 2);
    Client client(server->baseAddress());
    // Shows that writes work before the outage, so the 503 that follows is due to the outage
    // alone.
    ASSERT_EQ(writeBack(client, players[0], 10), 200);

    goDown();
    // Nothing can be answered from the database meanwhile: 503, never 500.
    EXPECT_EQ(writeBack(client, players[0], 20), 503);
    EXPECT_EQ(client.post(ep::record.path, protocol::recordDownloadForm(players[1].name, players[1].token)).status,
              503);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the health check's second
    EXPECT_EQ(client.get("healthz").status, 503);

    comeBack();
    const auto back = std::chrono::steady_clock::now();
    long health = 0;
    // The loop waits up to 5 s, longer than the 1.5 s allowed below, so a failure tells a slow
    // recovery from none at all.
    while (health != 200 && std::chrono::steady_clock::now() - back < std::chrono::seconds(5)) {
        health = client.get("healthz").status;
        if (health != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(health, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - back, std::chrono::milliseconds(1500))
        << "/healthz is 200 again within about a second of the database";
    // The same process and the token from before the outage are used, so neither a restart nor a
    // new login is needed.
    EXPECT_EQ(writeBack(client, players[0], 30), 200);
    const auto record =
        protocol::readRecord(client.post(ep::record.path, protocol::recordDownloadForm(players[0].name, players[0].token)).body);
    ASSERT_TRUE(record);
    // The refused 20 must not turn up later in place of this score.
    EXPECT_EQ(record->integer("score"), 30);
    // An exit status of 0 shows that the server came through the outage and still shuts down in
    // order.
    EXPECT_EQ(server->stop(), 0) << server->log();
}

}  // namespace
}  // namespace api_test
