// Per-address limits on account creation and suggestions, the size cap of the
// stored suggestions, and the sign-in limits across server processes that
// share one PostgreSQL database.

#include <gtest/gtest.h>

#include "support/logged_errors.h"

#include <atomic>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"
#include "support/server_process.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

class RequestLimits : public ServerTest {
protected:
    ServerOptions options() const override {
        ServerOptions options;
        options.creationsPerAddress = 5;
        options.suggestionsPerAddress = 30;
        options.suggestionTotalBytes = 4096;
        options.trustProxy = true;  // lets the test speak from several addresses
        return options;
    }
    Reply createFrom(const std::string& address, const std::string& name) {
        return client->post(ep::create.path, protocol::creationForm(name, "Peru", "secret12"),
                            {"X-Real-IP: " + address});
    }
    Reply suggestFrom(const std::string& address, const std::string& text) {
        return client->post(ep::suggestion.path, {{"name", "guest"}, {"suggestionTxt", text}},
                            {"X-Real-IP: " + address});
    }
};

TEST_P(RequestLimits, FiveCreationsAMinuteFromOneAddress) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(createFrom("192.0.2.1", "maker" + std::to_string(i)).status, 200) << i;
    const std::uint64_t work = server->service->passwordWork();
    EXPECT_EQ(createFrom("192.0.2.1", "maker5").status, 429);
    EXPECT_EQ(server->service->passwordWork(), work) << "nothing hashed past the limit";
    EXPECT_FALSE(storage().findAccount("maker5"));
    // Another address creates; a minute later the first one does again.
    EXPECT_EQ(createFrom("192.0.2.2", "other0").status, 200);
    server->now += 60;
    EXPECT_EQ(createFrom("192.0.2.1", "maker5").status, 200);
    EXPECT_TRUE(storage().findAccount("maker5"));
}

TEST_P(RequestLimits, CreationsSentAtOnceStopAtTheLimit) {
    // The probe made 355 accounts in 12 s from one client.
    std::atomic<int> next{0};
    std::atomic<int> created{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 20; ++t) {
        clients.emplace_back([&] {
            Client own(server->baseAddress());
            for (int i = next++; i < 40; i = next++) {
                const long status = own.post(ep::create.path,
                                             protocol::creationForm("flood" + std::to_string(i), "Peru", "secret12"),
                                             {"X-Real-IP: 192.0.2.50"})
                                        .status;
                (status == 200 ? created : refused) += status == 200 || status == 429 ? 1 : 0;
            }
        });
    }
    for (std::thread& c : clients) c.join();
    EXPECT_EQ(created.load(), 5);
    EXPECT_EQ(refused.load(), 35);
    EXPECT_EQ(storage().accountCount(), 5u);
}

TEST_P(RequestLimits, ThirtySuggestionsAnHourFromOneAddress) {
    for (int i = 0; i < 30; ++i) EXPECT_EQ(suggestFrom("192.0.2.7", "idea " + std::to_string(i)).status, 200) << i;
    EXPECT_EQ(suggestFrom("192.0.2.7", "one more").status, 429);
    EXPECT_EQ(storage().suggestions().size(), 30u);
    EXPECT_EQ(suggestFrom("192.0.2.8", "from elsewhere").status, 200);
    server->now += 3600;
    EXPECT_EQ(suggestFrom("192.0.2.7", "an hour later").status, 200);
    EXPECT_EQ(storage().suggestions().size(), 32u);
}

TEST_P(RequestLimits, TheStoredSuggestionsHaveATotalSize) {
    // The probe filled the disk with 4 KB suggestions. The cap here is 4,096
    // bytes of texts and names ("guest": 5 bytes each), each from its own address.
    struct Step {
        std::size_t textBytes;
        long status;
        std::size_t stored;
    };
    const Step steps[] = {
        {2000, 200, 1},  // 2,005 bytes kept
        {2000, 200, 2},  // 4,010
        {2000, 429, 2},  // would be 6,015
        {100, 429, 2},   // would be 4,115
        {81, 200, 3},    // exactly 4,096
        {1, 429, 3},
    };
    // Reaching the cap is an error for the operator to see.
    const test_support::ExpectLoggedError expect("the stored suggestions have reached their cap");
    int address = 10;
    for (const Step& step : steps) {
        const Reply reply = suggestFrom("192.0.2." + std::to_string(address++), std::string(step.textBytes, 'x'));
        EXPECT_EQ(reply.status, step.status) << step.textBytes;
        EXPECT_EQ(storage().suggestions().size(), step.stored) << step.textBytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RequestLimits, ::testing::ValuesIn(backends));

// Two real server processes on one PostgreSQL database: guesses at one name
// sent at once through both are counted together.
TEST(RequestLimitsAcrossProcesses, SignInGuessesThroughTwoProcessesShareOneLimit) {
    TestDatabase database("postgresql");
    if (database.skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
    test_support::ServerProcess first(database.address());
    test_support::ServerProcess second(database.address());
    ASSERT_TRUE(first.running()) << first.log();
    ASSERT_TRUE(second.running()) << second.log();
    {
        Client client(first.baseAddress());
        ASSERT_EQ(client.post(ep::create.path, protocol::creationForm("shared1", "Peru", "secret12")).status, 200);
    }
    std::atomic<int> next{0};
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 30; ++t) {
        clients.emplace_back([&, t] {
            Client client((t % 2 == 0 ? first : second).baseAddress());
            for (int i = next++; i < 60; i = next++) {
                const long status =
                    client.post(ep::record.path, protocol::signInForm("shared1", "guess" + std::to_string(i))).status;
                if (status == 200) ++answered;
                if (status == 429) ++refused;
            }
        });
    }
    for (std::thread& c : clients) c.join();
    EXPECT_EQ(answered.load(), 10);
    EXPECT_EQ(refused.load(), 50);
}

}  // namespace
}  // namespace api_test
