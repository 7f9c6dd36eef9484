// Failed sign-ins are limited per name and per client address (429), and a
// refused sign-in costs no hashing.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

// Sends sign-ins to a running server until a failure limit is reached, and reads the result from
// the status, the body and passwordWork(). A wrong password is answered with 200 as well, so
// success shows only in a body that readRecord accepts. This fixture sets low limits and sends one
// request at a time under a chosen X-Real-IP, while SignInLimitAtOnce keeps the default limits and
// sends through allAtOnce from many threads. Tests that expect a refusal vary either the names or
// the addresses, so that only one of the two counts fills up.
class SignInLimit : public ServerTest {
protected:
    ServerOptions options() const override {
        ServerOptions options;
        options.limits.perName = 3;
        options.limits.perAddress = 5;
        options.limits.windowSeconds = 600;
        options.trustProxy = true;  // lets the test speak from several addresses
        return options;
    }
    Reply signInFrom(const std::string& address, const std::string& name, const std::string& password) {
        return client->post(ep::record.path, protocol::signInForm(name, password), {"X-Real-IP: " + address});
    }
};

TEST_P(SignInLimit, AGuessedNameIsRefusedBeforeAnyHashing) {
    createAccount("runner1", "secret12");
    for (int i = 0; i < 3; ++i) {
        // From different addresses, so only the name's count runs out.
        EXPECT_EQ(signInFrom("10.0.0." + std::to_string(i + 1), "runner1", "guess" + std::to_string(i)).status, 200);
    }
    // Read after the three guesses, so that only the refused sign-in lies between the two
    // readings. That sign-in carries the right password: a full count refuses even the owner.
    const std::uint64_t work = server->service->passwordWork();
    const Reply refused = signInFrom("10.0.0.9", "runner1", "secret12");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(server->service->passwordWork(), work);
    // Other names are not affected.
    createAccount("runner2", "secret12");
    EXPECT_EQ(signInFrom("10.0.0.9", "runner2", "secret12").status, 200);
    // Once the window has passed the right password works again.
    server->now += 601;
    const Reply later = signInFrom("10.0.0.9", "runner1", "secret12");
    ASSERT_EQ(later.status, 200);
    EXPECT_TRUE(protocol::readRecord(later.body));
}

TEST_P(SignInLimit, OneAddressGuessingManyNamesIsRefused) {
    createAccount("runner1", "secret12");
    // Each name is tried once, far from the limit of 3 per name, so the five failures add up on
    // the address alone. Names without an account count too.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(signInFrom("192.0.2.7", "name" + std::to_string(i) + "x", "secret12").status, 200);
    }
    EXPECT_EQ(signInFrom("192.0.2.7", "runner1", "secret12").status, 429);
    // Another address still signs in.
    const Reply other = signInFrom("192.0.2.8", "runner1", "secret12");
    EXPECT_EQ(other.status, 200);
    EXPECT_TRUE(protocol::readRecord(other.body));
}

TEST_P(SignInLimit, ARightPasswordClearsTheNamesCount) {
    createAccount("runner1", "secret12");
    EXPECT_EQ(signInFrom("10.1.0.1", "runner1", "wrong123").status, 200);
    EXPECT_EQ(signInFrom("10.1.0.2", "runner1", "wrong123").status, 200);
    EXPECT_TRUE(protocol::readRecord(signInFrom("10.1.0.3", "runner1", "secret12").body));
    // Four failures in all, with a limit of 3. Had the success in between not cleared the count,
    // this third failure would fill it and the next attempt would get 429.
    EXPECT_EQ(signInFrom("10.1.0.4", "runner1", "wrong123").status, 200);
    EXPECT_EQ(signInFrom("10.1.0.5", "runner1", "wrong123").status, 200);
    EXPECT_TRUE(protocol::readRecord(signInFrom("10.1.0.6", "runner1", "secret12").body));
}

TEST_P(SignInLimit, ForgedAddressHeadersCountOnlyFromATrustedProxy) {
    // A header that is no address is ignored: the peer's own address counts.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(signInFrom("not an address", "name" + std::to_string(i) + "y", "x").status, 200);
    }
    // The header text differs from the loop's on purpose: if the text itself were the key, "also
    // bad" would start a count of its own and be answered with 200.
    EXPECT_EQ(signInFrom("also bad", "name9y", "x").status, 429);
}

// `count` sign-ins sent at once from `threads` clients; the statuses counted.
struct Outcome {
    int answered = 0;  // 200: hashed and checked
    int refused = 0;   // 429
    // Includes status 0, a request that got no HTTP answer.
    int other = 0;
};

// The threads share `next`, which hands out each index below `count` exactly once, and each has a
// Client, and so a connection, of its own. `send` is shared and runs on several threads at the
// same time, so it must not change unguarded state. The counters are read only after all threads
// are joined.
template <class Send>
Outcome allAtOnce(const std::string& base, int count, int threads, Send send) {
    std::atomic<int> next{0};
    std::atomic<int> answered{0}, refused{0}, other{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        clients.emplace_back([&] {
            Client client(base);
            for (int i = next++; i < count; i = next++) {
                const long status = send(client, i).status;
                (status == 200 ? answered : status == 429 ? refused : other)++;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    return {answered.load(), refused.load(), other.load()};
}

class SignInLimitAtOnce : public ServerTest {
protected:
    ServerOptions options() const override {
        ServerOptions options;  // the server's own limits: 10 per name, 100 per address
        options.trustProxy = true;
        return options;
    }
};

TEST_P(SignInLimitAtOnce, SixtyGuessesAtOneNameHashOnlyTen) {
    createAccount("runner1", "secret12");
    // Taken after the account exists, so that work done for its creation stays out of the
    // difference.
    const std::uint64_t work = server->service->passwordWork();
    const Outcome outcome = allAtOnce(server->baseAddress(), 60, 60, [](Client& sender, int i) {
        return sender.post(ep::record.path, protocol::signInForm("runner1", "guess" + std::to_string(i)),
                           {"X-Real-IP: 10.9.0." + std::to_string(i + 1)});
    });
    // Exactly ten, not about ten: if a guess were counted only after its hash, more than ten could
    // pass the check together.
    EXPECT_EQ(outcome.answered, 10);
    EXPECT_EQ(outcome.refused, 50);
    EXPECT_EQ(outcome.other, 0);
    EXPECT_EQ(server->service->passwordWork() - work, 10u);
}

TEST_P(SignInLimitAtOnce, FourHundredGuessesFromOneAddressHashOnlyAHundred) {
    const std::uint64_t work = server->service->passwordWork();
    const Outcome outcome = allAtOnce(server->baseAddress(), 400, 50, [](Client& sender, int i) {
        return sender.post(ep::record.path, protocol::signInForm("nobody" + std::to_string(i), "secret12"),
                           {"X-Real-IP: 203.0.113.9"});
    });
    EXPECT_EQ(outcome.answered, 100);
    EXPECT_EQ(outcome.refused, 300);
    // None of these names has an account, yet each answered attempt adds one to the work, as a
    // guess at an existing name does.
    EXPECT_EQ(server->service->passwordWork() - work, 100u);
}

TEST_P(SignInLimitAtOnce, RightPasswordsFromOneAddressDoNotUseItUp) {
    // Players behind one address (a carrier's NAT) signing in many times.
    createAccount("runner1", "secret12");
    // 120 is above both default limits, 10 per name and 100 per address, so a success must not
    // remain in either count.
    for (int i = 0; i < 120; ++i) {
        const Reply reply = client->post(ep::record.path, protocol::signInForm("runner1", "secret12"),
                                         {"X-Real-IP: 198.51.100.1"});
        ASSERT_EQ(reply.status, 200) << i;
        ASSERT_TRUE(protocol::readRecord(reply.body)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SignInLimit, ::testing::ValuesIn(backends));
INSTANTIATE_TEST_SUITE_P(Backends, SignInLimitAtOnce, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
