// The real runner-server killed with SIGKILL in the middle of a stream of
// write-backs: after a restart every write that was answered with success is
// there, and the database passes its check.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <thread>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"

extern char** environ;

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

const std::string serverBinary = std::string(RUNNER_BINARY_DIR) + "/runner-server";

std::uint16_t freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs the binary with `arguments`, its output going to `logFile`.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& logFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(serverBinary.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, serverBinary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int waitForExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class ServerProcess {
public:
    ServerProcess(const std::string& database, const std::string& logFile) : port_(freePort()) {
        pid_ = spawn({"--listen", "127.0.0.1:" + std::to_string(port_), "--db", database}, logFile);
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitForExit(pid_);
        }
    }
    bool ready() {
        Client client(base());
        for (int i = 0; i < 400; ++i) {
            if (client.get("healthz").status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void killHard() {
        kill(pid_, SIGKILL);
        waitForExit(pid_);
        pid_ = -1;
    }
    int terminate() {
        kill(pid_, SIGTERM);
        const int status = waitForExit(pid_);
        pid_ = -1;
        return status;
    }

private:
    std::uint16_t port_;
    pid_t pid_ = -1;
};

class ServerCrash : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        logFile = std::filesystem::temp_directory_path() / ("runner-crash-" + std::to_string(getpid()) + ".log");
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove(logFile);
    }
    std::unique_ptr<TestDatabase> database;
    std::filesystem::path logFile;
};

TEST_P(ServerCrash, EveryAnsweredWriteSurvivesAKill) {
    constexpr int accounts = 4;
    constexpr int acknowledgedBeforeKill = 240;
    std::vector<std::string> names;
    std::vector<std::string> tokens;
    std::array<std::atomic<std::int32_t>, accounts> lastAcknowledged{};
    std::array<std::atomic<std::int32_t>, accounts> lastSent{};
    {
        ServerProcess server(database->address(), logFile);
        ASSERT_TRUE(server.ready()) << "see " << logFile;
        Client client(server.base());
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
            writers.emplace_back([&, a] {
                Client writer(server.base());
                for (std::int32_t score = 1; !stop.load() && score < 100000; ++score) {
                    lastSent[a] = score;
                    const Values values{{"score", score}, {"distance", score * 2}, {"jewel", 20}};
                    const Reply reply = writer.post(
                        ep::writeBack.path,
                        writeBackFields(protocol::WriteBackOrder::endOfRun, names[a], values, tokens[a]));
                    if (reply.status != 200) break;  // the server is gone
                    lastAcknowledged[a] = score;
                    ++acknowledged;
                }
            });
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledged.load() < acknowledgedBeforeKill && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.killHard();
        stop = true;
        for (std::thread& w : writers) w.join();
        ASSERT_GE(acknowledged.load(), acknowledgedBeforeKill);
    }

    ServerProcess restarted(database->address(), logFile);
    ASSERT_TRUE(restarted.ready()) << "see " << logFile;
    Client client(restarted.base());
    for (int a = 0; a < accounts; ++a) {
        const Reply reply = client.post(ep::record.path, protocol::recordDownloadForm(names[a], tokens[a]));
        ASSERT_EQ(reply.status, 200);
        const auto record = protocol::readRecord(reply.body);
        ASSERT_TRUE(record);
        const std::int32_t score = record->integer("score").value_or(-1);
        // The last answered write, or one sent after it whose answer the kill cut off.
        EXPECT_GE(score, lastAcknowledged[a].load()) << names[a];
        EXPECT_LE(score, lastSent[a].load()) << names[a];
        EXPECT_EQ(record->integer("distance"), score * 2) << names[a];
    }
    EXPECT_EQ(restarted.terminate(), 0) << "a SIGTERM ends the server cleanly";

    const pid_t check = spawn({"check", "--db", database->address()}, logFile.string());
    ASSERT_GT(check, 0);
    EXPECT_EQ(waitForExit(check), 0) << "the database check failed; see " << logFile;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerCrash, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
