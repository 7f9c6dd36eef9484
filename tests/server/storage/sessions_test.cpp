// Sessions and failed sign-in counters in both backends.

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class SessionsTest : public BackendTest {};

TEST_P(SessionsTest, ASessionOpensOnlyItsOwnAccountUntilItExpires) {
    const std::int64_t runner = create(*storage, "Runner1");
    // Runner2 has to exist, so that its refusal below comes from the session's owner and not from
    // an unknown name.
    create(*storage, "Runner2");
    // The end comes before the current time in the arguments: opened at 1000, the session holds
    // from there through 1999.
    storage->createSession(runner, "hash-of-token-1", 2000, 1000);

    EXPECT_TRUE(storage->sessionValid("Runner1", "hash-of-token-1", 1000));
    EXPECT_TRUE(storage->sessionValid("Runner1", "hash-of-token-1", 1999));
    EXPECT_FALSE(storage->sessionValid("Runner1", "hash-of-token-1", 2000)) << "expired at its end";
    EXPECT_FALSE(storage->sessionValid("Runner2", "hash-of-token-1", 1000)) << "another account's token";
    EXPECT_FALSE(storage->sessionValid("runner1", "hash-of-token-1", 1000)) << "names are exact";
    EXPECT_FALSE(storage->sessionValid("Runner1", "hash-of-token-2", 1000));
    EXPECT_FALSE(storage->sessionValid("Runner1", "", 1000));
    EXPECT_FALSE(storage->sessionValid("Nobody", "hash-of-token-1", 1000));
}

TEST_P(SessionsTest, SeveralDevicesKeepTheirOwnSessions) {
    const std::int64_t runner = create(*storage, "Runner1");
    storage->createSession(runner, "phone", 5000, 1000);
    // Opening this one at 1100 neither replaces the phone's session nor purges it, as that runs
    // until 5000.
    storage->createSession(runner, "tablet", 6000, 1100);
    EXPECT_TRUE(storage->sessionValid("Runner1", "phone", 1200));
    EXPECT_TRUE(storage->sessionValid("Runner1", "tablet", 1200));
}

TEST_P(SessionsTest, ExpiredSessionsAreDroppedWhenANewOneOpens) {
    const std::int64_t runner = create(*storage, "Runner1");
    storage->createSession(runner, "old", 1500, 1000);
    // At 2000 the old session is past its end of 1500, so this call removes it. The check at 1200
    // lies before 1500 and would succeed if the session were still stored.
    storage->createSession(runner, "new", 9000, 2000);
    // Even with a clock turned back, the dropped session is gone for good.
    EXPECT_FALSE(storage->sessionValid("Runner1", "old", 1200));
    EXPECT_TRUE(storage->sessionValid("Runner1", "new", 2000));
}

TEST_P(SessionsTest, ASessionForNoAccountIsAnError) {
    // No account is created in this test, so the id has no owner and the call must throw instead
    // of storing the session.
    EXPECT_THROW(storage->createSession(424242, "orphan", 5000, 1000), Error);
    EXPECT_FALSE(storage->sessionValid("Nobody", "orphan", 1000));
}

TEST_P(SessionsTest, FailedSignInsCountWithinTheirWindow) {
    // A key with no failures reads as 0, not as an error.
    EXPECT_EQ(storage->failedSignIns("name:Runner1", 1000), 0);
    EXPECT_EQ(storage->noteFailedSignIn("name:Runner1", 1000, 60), 1);
    // A later failure raises the count but leaves the window's end alone: 1000 + 60 stays 1060 and
    // does not become 1090.
    EXPECT_EQ(storage->noteFailedSignIn("name:Runner1", 1030, 60), 2);
    EXPECT_EQ(storage->noteFailedSignIn("name:Runner1", 1059, 60), 3);
    EXPECT_EQ(storage->failedSignIns("name:Runner1", 1059), 3);
    // The window opened at 1000 ends at 1060, however late the failures came.
    EXPECT_EQ(storage->failedSignIns("name:Runner1", 1060), 0);
    // The first failure after the end opens a new window and counts from 1, not on to 4.
    EXPECT_EQ(storage->noteFailedSignIn("name:Runner1", 1061, 60), 1);
}

TEST_P(SessionsTest, CountersAreKeptPerKeyAndCanBeCleared) {
    storage->noteFailedSignIn("name:Runner1", 1000, 600);
    // Two failures in the same second count as two.
    storage->noteFailedSignIn("name:Runner1", 1000, 600);
    storage->noteFailedSignIn("addr:127.0.0.1", 1000, 3600);
    EXPECT_EQ(storage->failedSignIns("name:Runner1", 1001), 2);
    // Keys are compared exactly, case included.
    EXPECT_EQ(storage->failedSignIns("name:runner1", 1001), 0);
    EXPECT_EQ(storage->failedSignIns("addr:127.0.0.1", 1001), 1);

    storage->clearFailedSignIns("name:Runner1");
    EXPECT_EQ(storage->failedSignIns("name:Runner1", 1001), 0);
    EXPECT_EQ(storage->failedSignIns("addr:127.0.0.1", 1001), 1);
    // A longer window of another key outlives a short one's purge.
    storage->noteFailedSignIn("name:Other", 2000, 10);
    // The address's window runs from 1000 to 4600, so noting a failure for another key at 2000
    // must leave its count at 1, although the new key's own window is only 10 long.
    EXPECT_EQ(storage->failedSignIns("addr:127.0.0.1", 2000), 1);
}

// Runs each test above once for every entry in backends.
INSTANTIATE_TEST_SUITE_P(Backends, SessionsTest, ::testing::ValuesIn(backends));

}  // namespace
