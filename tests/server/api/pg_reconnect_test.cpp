// The real runner-server on PostgreSQL when the database drops its
// connections, as a restart of the database does: no request fails on a
// pooled connection that went stale meanwhile, /healthz stays (or at once
// becomes again) 200, and requests caught on a link as it goes get 503, never
// 500, with no answered write lost.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
using test_support::ServerProcess;

class PgReconnect : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>("postgresql");
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        // A name of its own, so the test drops only this server's connections.
        application = "runner_" + test_support::uniqueSuffix();
        server = std::make_unique<ServerProcess>(database->address() + "&application_name=" + application);
        ASSERT_TRUE(server->running()) << server->log();
    }
    // What a restart of the database does to every connection of the server.
    void dropServerConnections() const {
        database->rawExecute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                             application + "'");
    }
    std::unique_ptr<TestDatabase> database;
    std::string application;
    std::unique_ptr<ServerProcess> server;
};

struct Player {
    std::string name;
    std::string token;
};

std::vector<Player> createPlayers(const std::string& base, int count) {
    Client client(base);
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        const std::string name = "linked" + std::to_string(i);
        const Reply created = client.post(ep::create.path, protocol::creationForm(name, "Peru", "secret12"),
                                          {"X-Real-IP: 192.0.2." + std::to_string(i)});
        EXPECT_EQ(created.status, 200) << created.body;
        players.push_back({name, protocol::readCreationReply(created.body).value_or("")});
    }
    return players;
}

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
    for (int t = 0; t < 12; ++t) {
        warmers.emplace_back([&, t] {
            Client client(server->baseAddress());
            for (int i = 0; i < 10; ++i) writeBack(client, players[static_cast<std::size_t>(t % 4)], i);
        });
    }
    for (std::thread& warmer : warmers) warmer.join();

    dropServerConnections();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The probe saw one 500 for each stale connection, about 26 in all.
    Client client(server->baseAddress());
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        const Player& player = players[static_cast<std::size_t>(i % 4)];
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
    EXPECT_EQ(record->integer("score"), 1039);
}

TEST_F(PgReconnect, RequestsCaughtAsLinksGoGet503AndNoAnsweredWriteIsLost) {
    const std::vector<Player> players = createPlayers(server->baseAddress(), 4);
    std::array<std::atomic<std::int32_t>, 4> lastAcknowledged{};
    std::array<std::atomic<std::int32_t>, 4> lastSent{};
    std::atomic<int> ok{0}, unavailable{0}, other{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (std::size_t p = 0; p < players.size(); ++p) {
        writers.emplace_back([&, p] {
            Client client(server->baseAddress());
            for (std::int32_t score = 1; !stop.load() && score < 100000; ++score) {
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    for (std::thread& writer : writers) writer.join();
    EXPECT_GT(ok.load(), 0);
    EXPECT_EQ(other.load(), 0) << "a lost link is 503, never 500\n" << server->log();
    Client client(server->baseAddress());
    EXPECT_EQ(client.get("healthz").status, 200);
    for (std::size_t p = 0; p < players.size(); ++p) {
        const Reply reply = client.post(ep::record.path, protocol::recordDownloadForm(players[p].name, players[p].token));
        const auto record = protocol::readRecord(reply.body);
        ASSERT_TRUE(record);
        const std::int32_t score = record->integer("score").value_or(-1);
        EXPECT_GE(score, lastAcknowledged[p].load()) << players[p].name;
        EXPECT_LE(score, lastSent[p].load()) << players[p].name;
    }
}

}  // namespace
}  // namespace api_test
