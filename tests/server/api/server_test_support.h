#pragma once
// What the server's tests share: a fresh database of either backend, the real
// game service and HTTP server on a free loopback port, and a small blocking
// HTTP client (libcurl) that speaks the game's forms.
//
// PostgreSQL cases run in a schema of their own inside the cluster named by
// RUNNER_TEST_PG_URL (scripts/test-postgres) and skip when it is unset.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/fields.h"
#include "protocol/form.h"
#include "protocol/record.h"
#include "server/api/game_service.h"
#include "server/http/http_server.h"
#include "server/storage/storage.h"
#include "support/test_database.h"

namespace api_test {

using test_support::backends;
using test_support::TestDatabase;

struct Reply {
    long status = 0;  // 0: no HTTP answer
    std::string body;
    std::string error;
};

class Client {
public:
    explicit Client(std::string baseAddress);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Reply post(std::string_view path, const std::vector<protocol::FormField>& fields,
               const std::vector<std::string>& headers = {});
    Reply postBody(std::string_view path, const std::string& body, const std::vector<std::string>& headers = {});
    Reply get(std::string_view path);
    // New connections the last request opened (0: it reused a kept-alive one).
    long lastConnects() const { return lastConnects_; }

private:
    Reply perform(std::string_view path, const std::string* body, const std::vector<std::string>& headers);
    std::string base_;
    void* curl_ = nullptr;
    long lastConnects_ = 0;
};

struct ServerOptions {
    server::auth::SignInLimitSettings limits;
    // Off unless a test is about them: the suites create many accounts and
    // suggestions from one address.
    int creationsPerAddress = 0;
    int suggestionsPerAddress = 0;
    std::size_t suggestionTotalBytes = SIZE_MAX;
    bool trustProxy = false;
    std::chrono::milliseconds leaderboardCache{0};
    // PostgreSQL: ranks from memory (storage::Options::rankLag); off: exact.
    std::chrono::milliseconds rankLag{0};
    unsigned readThreads = 0;  // 0: the service's default
};

// The real server on loopback over a fresh database.
class RunningServer {
public:
    RunningServer(const std::string& address, const ServerOptions& options);
    ~RunningServer();

    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(http->port()); }

    std::atomic<std::int64_t> now{1'700'000'000};
    std::unique_ptr<server::storage::Storage> storage;
    std::unique_ptr<server::api::GameService> service;
    std::unique_ptr<server::http::HttpServer> http;
};

// A fixture per backend with a running server and a client for it.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    virtual ServerOptions options() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    server::storage::Storage& storage() { return *server->storage; }

    // Creates an account through "userseditingdb.php" and returns its token.
    std::string createAccount(const std::string& name, const std::string& password = "secret12",
                              const std::string& country = "Germany");
    Reply signIn(const std::string& name, const std::string& password);
    // The record of "userlogdb.php" with a token; fails the test without one.
    protocol::ReceivedRecord download(const std::string& name, const std::string& token);

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<RunningServer> server;
    std::unique_ptr<Client> client;
};

// The record values of a full write-back, key by key ("score" -> 1500).
using Values = std::map<std::string, std::int32_t, std::less<>>;
// The fields of a full write-back in the game's order, from `values`.
std::vector<protocol::FormField> writeBackFields(protocol::WriteBackOrder order, const std::string& name,
                                                 const Values& values, const std::string& token);

}  // namespace api_test
