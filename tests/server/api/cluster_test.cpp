// Three real runner-server processes on one PostgreSQL database behind HAProxy
// (Debian's package), as docs/OPERATIONS.md sets them up: nothing lives in one
// process that another must see, limits count across them, and when one is
// killed under load the others go on and no answered write is lost.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "raw_connection.h"
#include "server_test_support.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that HAProxy
// inherits the test's environment.
extern char** environ;

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
using namespace std::chrono_literals;
using test_support::ServerProcess;

// Returns the first path that can be executed, or nullptr, on which SetUp() skips the tests before
// a Balancer is made.
const char* haproxyBinary() {
    for (const char* path : {"/usr/sbin/haproxy", "/usr/bin/haproxy"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return nullptr;
}

// A loopback port that was free a moment ago.
int freePort() {
    // The port in the address stays 0, which lets the kernel choose a free one at bind();
    // getsockname() then reads the choice. Closing the socket gives the port up again so that
    // HAProxy can bind it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// HAProxy in the foreground as a child of the test, stopped at the end.
class Balancer {
public:
    Balancer(const test_support::ScratchDir& folder, const std::vector<int>& backends) : port_(freePort()) {
        const std::filesystem::path config = folder / "haproxy.cfg";
        std::ofstream out(config);
        // A server is checked every 500 ms and leaves the rotation after two failures, about a
        // second after it dies. Until then a failed connection is retried and may go to another
        // server. The balancer overwrites X-Real-IP with the address it sees, because the servers
        // run with --trust-proxy and take that header as the client's address.
        out << "global\n  maxconn 4000\n"
               "defaults\n  mode http\n  timeout connect 2s\n  timeout client 30s\n  timeout server 30s\n"
               "  timeout http-request 5s\n  option http-keep-alive\n  retries 2\n  option redispatch\n"
               "frontend game\n  bind 127.0.0.1:"
            << port_
            << "\n  http-request set-header X-Real-IP %[src]\n  default_backend servers\n"
               "backend servers\n  balance roundrobin\n  option httpchk GET /healthz\n"
               "  default-server inter 500ms fall 2 rise 1\n";
        for (std::size_t i = 0; i < backends.size(); ++i) {
            out << "  server s" << i << " 127.0.0.1:" << backends[i] << " check\n";
        }
        // Closing writes out what is still buffered; HAProxy reads the file as soon as it starts
        // and would otherwise find only part of it.
        out.close();
        const std::string log = (folder / "haproxy.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the child in this order: stdout is opened on the log first, then
        // stderr is made a copy of it, so both end up in one file.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // argv only points into this string, so it needs a name and must live until posix_spawn
        // has returned.
        const std::string configText = config.string();
        // With -db HAProxy stays in the foreground, so pid_ is the process that serves and the one
        // to stop. The list must end in nullptr.
        std::vector<char*> argv = {const_cast<char*>(haproxyBinary()), const_cast<char*>("-db"),
                                   const_cast<char*>("-f"), const_cast<char*>(configText.c_str()), nullptr};
        // posix_spawn returns an error number and leaves pid_ undefined on failure, so it is set
        // back to -1 for the destructor to see.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Balancer() {
        // Without a child there is nothing to stop, and kill() with -1 would signal every process
        // the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Waiting collects the child's exit, so no zombie is left and HAProxy is gone before its
        // folder is removed.
        waitpid(pid_, nullptr, 0);
    }
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

// Polls the health check up to 100 times, 100 ms apart, so about ten seconds when refusals come at
// once. Through the balancer, one healthy server is enough for a true.
bool answers(const std::string& base) {
    Client client(base);
    for (int i = 0; i < 100; ++i) {
        if (client.get("healthz").status == 200) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

struct Player {
    std::string name;
    std::string token;
};

// Sends an end-of-run write with the score as its only value and returns just the HTTP status,
// which is all the callers decide by.
long writeBack(Client& client, const Player& player, std::int32_t score) {
    return client
        .post(ep::writeBack.path,
              writeBackFields(protocol::WriteBackOrder::endOfRun, player.name, {{"score", score}}, player.token))
        .status;
}

class Cluster : public ::testing::Test {
protected:
    // Starts the parts in the order they need each other: the database, the servers on its
    // address, then the balancer with the ports the servers got. A skip or a failed assertion here
    // also keeps the test body from running.
    void SetUp() override {
        if (haproxyBinary() == nullptr) GTEST_SKIP() << "haproxy is not installed (scripts/install-deps)";
        database = std::make_unique<TestDatabase>("postgresql");
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        std::vector<int> ports;
        for (int i = 0; i < 3; ++i) {
            servers.push_back(std::make_unique<ServerProcess>(database->address(), std::vector<std::string>{
                                                                                    "--trust-proxy", "--threads", "2"}));
            ASSERT_TRUE(servers.back()->running()) << servers.back()->log();
            ports.push_back(servers.back()->port());
        }
        balancer = std::make_unique<Balancer>(folder, ports);
        ASSERT_TRUE(answers(balancer->baseAddress()));
    }
    // Members are destroyed in reverse order: the balancer, the servers, the database, then the
    // folder. Each is gone before what it uses, so the order of these lines matters.
    test_support::ScratchDir folder{"runner-cluster"};
    std::unique_ptr<TestDatabase> database;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::unique_ptr<Balancer> balancer;
};

TEST_F(Cluster, AnAccountMadeThroughOneProcessIsServedByTheOthers) {
    Client first(servers[0]->baseAddress());
    Client second(servers[1]->baseAddress());
    Client third(servers[2]->baseAddress());
    const Reply created = first.post(ep::create.path, protocol::creationForm("cluster1", "Peru", "secret12"));
    ASSERT_EQ(created.status, 200);
    const Reply signedIn = second.post(ep::record.path, protocol::signInForm("cluster1", "secret12"));
    ASSERT_EQ(signedIn.status, 200);
    const auto record = protocol::readRecord(signedIn.body);
    ASSERT_TRUE(record);
    // The token was given out by the second process and is used on the third, which works only if
    // sessions are in the shared database. A missing token becomes an empty one, and the write
    // then fails the test.
    const Player player{"cluster1", record->text("token").value_or("")};
    ASSERT_EQ(writeBack(third, player, 4321), 200);
    // The next download through any process, the balancer's included, has it.
    for (Client* client : {&first, &second, &third}) {
        const auto downloaded =
            protocol::readRecord(client->post(ep::record.path, protocol::recordDownloadForm("cluster1", player.token)).body);
        ASSERT_TRUE(downloaded);
        EXPECT_EQ(downloaded->integer("score"), 4321);
    }
    // The news is set once, with the first server's admin command. Six requests in round robin go
    // about twice to each process, so one that had missed the change would show.
    servers[0]->admin({"news", "set", "3.1.0"});
    Client balanced(balancer->baseAddress());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(balanced.get(ep::news.path).body, "new update-3.1.0") << i;
}

TEST_F(Cluster, LimitsCountAcrossTheProcessesBehindTheBalancer) {
    Client balanced(balancer->baseAddress());
    ASSERT_EQ(balanced.post(ep::create.path, protocol::creationForm("cluster2", "Peru", "secret12")).status, 200);
    // Round robin spreads these over all three processes; the name's limit is 10.
    int answered = 0;
    int refused = 0;
    for (int i = 0; i < 14; ++i) {
        // A wrong password within the limit is still answered with 200; only past the limit does
        // it become 429. If each process counted alone, 14 tries over three would be about five
        // each and none would be refused.
        const long status = balanced.post(ep::record.path, protocol::signInForm("cluster2", "wrong" + std::to_string(i))).status;
        answered += status == 200 ? 1 : 0;
        refused += status == 429 ? 1 : 0;
    }
    EXPECT_EQ(answered, 10);
    EXPECT_EQ(refused, 4);
    // Creations from one address (the balancer passes on the client's): 5 a minute in all.
    for (int i = 0; i < 4; ++i) {
        // The creation of cluster2 at the start counts as well: one and these four make five, so
        // the next is refused.
        EXPECT_EQ(balanced.post(ep::create.path, protocol::creationForm("made" + std::to_string(i) + "x", "Peru", "secret12"))
                      .status,
                  200);
    }
    EXPECT_EQ(balanced.post(ep::create.path, protocol::creationForm("made9x", "Peru", "secret12")).status, 429);
}

TEST_F(Cluster, AKilledProcessLeavesTheOthersServingAndNoAnsweredWriteLost) {
    std::vector<Player> players;
    {
        Client client(servers[0]->baseAddress());
        for (int i = 0; i < 4; ++i) {
            const std::string name = "steady" + std::to_string(i);
            // The accounts are made directly on one server, past the balancer, so the header sent
            // here is the one it sees. A different address for each keeps the limit on creations
            // out of the way.
            const Reply created = client.post(ep::create.path, protocol::creationForm(name, "Peru", "secret12"),
                                              {"X-Real-IP: 192.0.2." + std::to_string(i)});
            ASSERT_EQ(created.status, 200);
            players.push_back({name, protocol::readCreationReply(created.body).value_or("")});
        }
    }
    // Each writer stores into its own slot and the main thread reads them after the joins. The two
    // values are the lower and upper bound for what the database may hold.
    std::array<std::atomic<std::int32_t>, 4> lastAcknowledged{};
    std::array<std::atomic<std::int32_t>, 4> lastSent{};
    std::atomic<int> ok{0}, failedCleanly{0}, other{0}, okAfterKill{0};
    std::atomic<bool> killed{false}, stop{false};
    std::vector<std::thread> writers;
    for (std::size_t p = 0; p < players.size(); ++p) {
        writers.emplace_back([&, p] {
            Client client(balancer->baseAddress());
            for (std::int32_t score = 1; !stop.load() && score < 100000; ++score) {
                // Noted before the request goes out, while the acknowledged score is noted after
                // its answer. A write cut off between the two is then covered by the bounds.
                lastSent[p] = score;
                const long status = writeBack(client, players[p], score);
                if (status == 200) {
                    lastAcknowledged[p] = score;
                    ++ok;
                    // killed is raised only after kill() has returned, so an answer noted before
                    // that is not counted as service after the loss.
                    if (killed.load()) ++okAfterKill;
                } else if (status == 502 || status == 503 || status == 0) {
                    ++failedCleanly;  // the request the kill cut off
                } else {
                    // Any other status, such as a refused token or a limit, would be a wrong
                    // answer and not a lost connection, and the test allows none.
                    ++other;
                }
            }
        });
    }
    // Gives the writers time to get under way, so that the kill hits a server with requests on it.
    // The two seconds after it outlast the balancer's failed checks.
    std::this_thread::sleep_for(800ms);
    servers[1]->kill();
    killed = true;
    std::this_thread::sleep_for(2s);
    stop = true;
    for (std::thread& writer : writers) writer.join();
    EXPECT_GT(okAfterKill.load(), 100) << "the two left went on";
    EXPECT_EQ(other.load(), 0);
    // Four writers have at most one request each under way at a time, so eight allows two failures
    // per writer.
    EXPECT_LE(failedCleanly.load(), 8) << "only what was under way on the killed process";
    Client client(servers[0]->baseAddress());
    for (std::size_t p = 0; p < players.size(); ++p) {
        const auto record =
            protocol::readRecord(client.post(ep::record.path, protocol::recordDownloadForm(players[p].name, players[p].token)).body);
        ASSERT_TRUE(record);
        // A missing score becomes -1, which is below any acknowledged score and so fails the
        // check.
        const std::int32_t score = record->integer("score").value_or(-1);
        // Example: 57 was answered and 58 was cut off. The database may then hold 57 or 58, but
        // neither 56 nor 59.
        EXPECT_GE(score, lastAcknowledged[p].load()) << players[p].name;
        EXPECT_LE(score, lastSent[p].load()) << players[p].name;
    }
}

}  // namespace
}  // namespace api_test
