// Failed sign-ins are limited per name and per client address (429), and a
// refused sign-in costs no hashing.

#include <gtest/gtest.h>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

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
    EXPECT_EQ(signInFrom("10.1.0.4", "runner1", "wrong123").status, 200);
    EXPECT_EQ(signInFrom("10.1.0.5", "runner1", "wrong123").status, 200);
    EXPECT_TRUE(protocol::readRecord(signInFrom("10.1.0.6", "runner1", "secret12").body));
}

TEST_P(SignInLimit, ForgedAddressHeadersCountOnlyFromATrustedProxy) {
    // A header that is no address is ignored: the peer's own address counts.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(signInFrom("not an address", "name" + std::to_string(i) + "y", "x").status, 200);
    }
    EXPECT_EQ(signInFrom("also bad", "name9y", "x").status, 429);
}

INSTANTIATE_TEST_SUITE_P(Backends, SignInLimit, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
