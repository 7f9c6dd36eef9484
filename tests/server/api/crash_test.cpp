// The real runner-server killed with SIGKILL in the middle of a stream of
// write-backs: after a restart every write that was answered with success is
// there, and the database passes its check.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"
#include "support/server_process.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

using test_support::ServerProcess;

// The server answers its health check (within 20 s of starting).
bool answersHealthCheck(const ServerProcess& server) {
    // The pauses alone add up to 400 times 50 ms, the 20 seconds. A server that never came up
    // gives false, and the callers then print its log.
    Client client(server.baseAddress());
    for (int i = 0; i < 400; ++i) {
        if (client.get("healthz").status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class ServerCrash : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
    }
    // Owned by the fixture and not by a server, so the data outlives the killed process and the
    // restarted one opens the same database.
    std::unique_ptr<TestDatabase> database;
};

TEST_P(ServerCrash, EveryAnsweredWriteSurvivesAKill) {
    constexpr int accounts = 4;
    constexpr int acknowledgedBeforeKill = 240;
    std::vector<std::string> names;
    std::vector<std::string> tokens;
    std::array<std::atomic<std::int32_t>, accounts> lastAcknowledged{};
    std::array<std::atomic<std::int32_t>, accounts> lastSent{};
    {
        // This server lives only in the inner block, so it is gone before the second one is
        // started on the same database.
        ServerProcess server(database->address());
        ASSERT_TRUE(answersHealthCheck(server)) << server.log();
        Client client(server.baseAddress());
        for (int a = 0; a < accounts; ++a) {
            names.push_back("crasher" + std::to_string(a));
            const Reply created = client.post(ep::create.path, protocol::creationForm(names.back(), "Peru", "secret12"));
            ASSERT_EQ(created.status, 200) << created.body;
            tokens.push_back(protocol::readCreationReply(created.body).value_or(""));
        }
        std::atomic<int> acknowledged{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int a = 0; a < accounts; ++a) {
            // The account number is captured by value, since the loop changes it while the threads
            // run. The rest is shared by reference and stays alive until the joins.
            writers.emplace_back([&, a] {
                Client writer(server.baseAddress());
                for (std::int32_t score = 1; !stop.load() && score < 100000; ++score) {
                    lastSent[a] = score;
                    // The distance is twice the score in every write, so a record that mixes two
                    // writes can be told from a whole one later.
                    const Values values{{"score", score}, {"distance", score * 2}, {"jewel", 20}};
                    const Reply reply = writer.post(
                        ep::writeBack.path,
                        writeBackFields(protocol::WriteBackOrder::endOfRun, names[a], values, tokens[a]));
                    // There is no other server to go on with, so the first failure ends this
                    // writer. Its score stays in lastSent but not in lastAcknowledged.
                    if (reply.status != 200) break;  // the server is gone
                    lastAcknowledged[a] = score;
                    ++acknowledged;
                }
            });
        }
        // The kill waits for 240 answers in all, so it comes in the middle of steady writing. The
        // deadline ends the wait if the server is slow or the writers have stopped.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledged.load() < acknowledgedBeforeKill && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Killing comes before stop is raised: the other way round the writers could finish their
        // last requests, and the kill would hit an idle server.
        server.kill();
        stop = true;
        for (std::thread& w : writers) w.join();
        // Checked only after the joins, because a failed ASSERT leaves the test at once, and
        // destroying a thread that was not joined ends the whole program.
        ASSERT_GE(acknowledged.load(), acknowledgedBeforeKill);
    }

    ServerProcess restarted(database->address());
    ASSERT_TRUE(answersHealthCheck(restarted)) << restarted.log();
    Client client(restarted.baseAddress());
    for (int a = 0; a < accounts; ++a) {
        // The tokens were given out before the kill, so this also shows that sessions survive the
        // restart.
        const Reply reply = client.post(ep::record.path, protocol::recordDownloadForm(names[a], tokens[a]));
        ASSERT_EQ(reply.status, 200);
        const auto record = protocol::readRecord(reply.body);
        ASSERT_TRUE(record);
        const std::int32_t score = record->integer("score").value_or(-1);
        // The last answered write, or one sent after it whose answer the kill cut off.
        EXPECT_GE(score, lastAcknowledged[a].load()) << names[a];
        EXPECT_LE(score, lastSent[a].load()) << names[a];
        // Holds for whichever write is found, the last answered or a later one: score 61 must come
        // with distance 122, so no write is half stored.
        EXPECT_EQ(record->integer("distance"), score * 2) << names[a];
    }
    EXPECT_EQ(restarted.stop(), 0) << "a SIGTERM ends the server cleanly\n" << restarted.log();

    // The check runs after the server has stopped, on a database that has been through both the
    // kill and the restart.
    const test_support::CommandResult check = restarted.admin({"check"});
    EXPECT_EQ(check.exitCode, 0) << "the database check failed: " << check.output;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerCrash, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
