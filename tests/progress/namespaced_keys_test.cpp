// The two namespaces of the record: the names, the choice at every use, and
// that one namespace's writes never reach the other.

#include "platform/core/log.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace {

using progress::Family;
using progress::Namespace;
using progress::Quantity;

// The tables here spell out the expected key names, and the tests compare them with keyOf and
// familySize, then check that no two names collide. The remaining tests work on an in-memory
// store, where asGuest picks the namespace that liveKey, readLive, writeLive and addLive use. They
// switch that flag in mid-test and check the other namespace through raw key names, so a write
// that landed on the wrong side is seen.
struct QuantityNames {
    Quantity quantity;
    const char* guest;
    const char* account;
};

constexpr QuantityNames quantityNames[] = {
    {Quantity::points, "Score", "Score1"},
    {Quantity::diamonds, "jewelScore", "jewelScore1"},
    {Quantity::bestDistance, "bestdistanceCounter", "bestdistanceCounter1"},
    {Quantity::runDistance, "distanceCounter", "distanceCounter1"},
    {Quantity::rhinoRides, "rhinoCounter", "rhinoCounteronline"},
    {Quantity::slowDowns, "slowDownCounter", "slowDownCounteronline"},
    {Quantity::extraMagnet, "extraMagnet", "extraMagnetonline"},
    {Quantity::extraSuper, "extraSuper", "extraSuperonline"},
    {Quantity::firstVisitGift, "firstTimeEver", "firstTimeEver1"},
};

// The number goes between prefix and suffix, so the two are kept apart: challengeCode 3 for the
// guest gives "challenge" + "3" + "offline". Members are numbered from 1, and size is the last
// valid number.
struct FamilyNames {
    Family family;
    int size;
    std::string guestPrefix, guestSuffix, accountPrefix, accountSuffix;
};

// challengeCode and challengeDone share the prefix "challenge", so only the suffix separates them:
// guest number 3 is "challenge3offline" in one and plain "challenge3" in the other.
const FamilyNames familyNames[] = {
    {Family::worldUnlocked, 4, "world", "", "world", "online"},
    {Family::characterUnlocked, 3, "character", "", "character", "online"},
    {Family::challengeCode, 7, "challenge", "offline", "challenge", "online"},
    {Family::challengeDone, 7, "challenge", "", "challenge", "onlineSingle"},
    {Family::challengeFresh, 7, "fromChallenge", "", "fromChallenge", "online"},
};

TEST(NamespacedKeys, EveryQuantityHasItsGuestAndAccountName) {
    for (const auto& row : quantityNames) {
        EXPECT_EQ(progress::keyOf(row.quantity, Namespace::guest), row.guest);
        EXPECT_EQ(progress::keyOf(row.quantity, Namespace::account), row.account);
    }
}

TEST(NamespacedKeys, EveryFamilyMemberHasItsNameAndNothingLiesOutsideTheFamily) {
    for (const auto& row : familyNames) {
        EXPECT_EQ(progress::familySize(row.family), row.size);
        for (int n = 1; n <= row.size; ++n) {
            EXPECT_EQ(progress::keyOf(row.family, n, Namespace::guest),
                      row.guestPrefix + std::to_string(n) + row.guestSuffix);
            EXPECT_EQ(progress::keyOf(row.family, n, Namespace::account),
                      row.accountPrefix + std::to_string(n) + row.accountSuffix);
        }
        // For the worlds this tries 0, -1 and 5. An empty key is how keyOf reports a number that
        // the family does not have.
        for (const int outside : {0, -1, row.size + 1}) {
            EXPECT_TRUE(progress::keyOf(row.family, outside, Namespace::guest).empty());
            EXPECT_TRUE(progress::keyOf(row.family, outside, Namespace::account).empty());
        }
    }
}

TEST(NamespacedKeys, NoTwoQuantitiesShareAKey) {
    std::set<std::string> seen;
    // The set drops duplicates while total counts every name offered, so the two sizes agree only
    // if all names differ. Each namespace offers 9 quantities and 4 + 3 + 7 + 7 + 7 = 28 family
    // members, which makes 74 names in all.
    std::size_t total = 0;
    for (const Namespace ns : {Namespace::guest, Namespace::account}) {
        for (const auto& row : quantityNames) {
            seen.emplace(progress::keyOf(row.quantity, ns));
            ++total;
        }
        for (const auto& row : familyNames) {
            for (int n = 1; n <= row.size; ++n) {
                seen.emplace(progress::keyOf(row.family, n, ns));
                ++total;
            }
        }
    }
    EXPECT_EQ(seen.size(), total);
    // Nor a shared key of the mode or the run.
    for (const std::string_view shared : {progress::key::asGuest, progress::key::justStarted,
                                          progress::key::selectedworld, progress::key::rhino,
                                          progress::key::slowDown}) {
        // The set holds std::string with the default ordering, so a string_view has to be
        // converted before the lookup.
        EXPECT_EQ(seen.count(std::string(shared)), 0u) << shared;
    }
}

TEST(NamespacedKeys, AsGuestChoosesTheLiveNamespaceAtEveryRead) {
    auto store = platform::PrefsStore::inMemory();
    // Absent, as after the reset: the account namespace.
    EXPECT_EQ(progress::liveNamespace(*store), Namespace::account);
    EXPECT_EQ(progress::liveKey(*store, Quantity::points), "Score1");
    store->setInt(progress::key::asGuest, 1);
    EXPECT_EQ(progress::liveKey(*store, Quantity::points), "Score");
    EXPECT_EQ(progress::liveKey(*store, Family::challengeCode, 3), "challenge3offline");
    // Any non-zero value means guest.
    store->setInt(progress::key::asGuest, -4);
    EXPECT_TRUE(progress::isGuest(*store));
    store->setInt(progress::key::asGuest, 0);
    // The same call gave "challenge3offline" a few lines up; only asGuest has changed, so the
    // choice may not be cached between calls.
    EXPECT_EQ(progress::liveKey(*store, Family::challengeCode, 3), "challenge3online");
}

TEST(NamespacedKeys, GuestAndAccountProgressNeverMix) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt(progress::key::asGuest, 1);
    progress::addLive(*store, Quantity::points, 1);
    progress::addLive(*store, Quantity::points, 1);
    progress::writeLive(*store, Family::worldUnlocked, 2, 1);

    // Sign-in: the account's record arrives, the guest's stays where it was.
    store->setInt(progress::key::asGuest, 0);
    // Written by its raw name, so the check below does not depend on writeLive choosing the right
    // key.
    store->setInt("Score1", 700);
    EXPECT_EQ(progress::readLive(*store, Quantity::points), 700);
    EXPECT_EQ(progress::readLive(*store, Family::worldUnlocked, 2), 0);
    // The addition goes to the account's 700 and gives the 1200 checked at the end, while the
    // guest's 2 points stay.
    progress::addLive(*store, Quantity::points, 500);
    progress::writeLive(*store, Family::characterUnlocked, 1, 1);

    // Logout: the guest continues where the guest left off.
    store->setInt(progress::key::asGuest, 1);
    EXPECT_EQ(progress::readLive(*store, Quantity::points), 2);
    EXPECT_EQ(progress::readLive(*store, Family::worldUnlocked, 2), 1);
    EXPECT_EQ(progress::readLive(*store, Family::characterUnlocked, 1), 0);
    EXPECT_EQ(store->getInt("Score1"), 1200);
    EXPECT_EQ(store->getInt("character1online"), 1);
    // World 2 was unlocked as guest, so the account's key for it must still be absent.
    EXPECT_EQ(store->getInt("world2online"), 0);
}

TEST(NamespacedKeys, AddingStopsAtTheIntegerRange) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt(progress::key::asGuest, 1);
    store->setInt("Score", std::numeric_limits<int>::max() - 1);
    // max - 1 + 500 would overflow an int, which is undefined behaviour in C++, so the sum has to
    // stop at max.
    EXPECT_EQ(progress::addLive(*store, Quantity::points, 500), std::numeric_limits<int>::max());
    store->setInt("jewelScore", std::numeric_limits<int>::min() + 2);
    // The lower end works the same way: min + 2 - 5 would lie 3 below the range.
    EXPECT_EQ(progress::addLive(*store, Quantity::diamonds, -5), std::numeric_limits<int>::min());
    // Getting exactly min + 10 proves that the previous call stored the clamped min, not just
    // returned it.
    EXPECT_EQ(progress::addLive(*store, Quantity::diamonds, 10), std::numeric_limits<int>::min() + 10);
}

TEST(NamespacedKeys, ANumberOutsideAFamilyReadsZeroAndWritesNothing) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt(progress::key::asGuest, 1);
    // Setting asGuest left a pending change. It has to be flushed first, or hasPendingChanges
    // below would be true whatever the two writes do.
    ASSERT_TRUE(store->flush());
    // The capture must exist before the writes so that it sees their log lines. Stderr is switched
    // off only around them, to keep the expected messages out of the test output, and is switched
    // on again for later tests.
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    // The world family ends at 4 and the challenges start at 1, so the two calls miss the range at
    // opposite ends.
    progress::writeLive(*store, Family::worldUnlocked, 5, 1);
    progress::writeLive(*store, Family::challengeDone, 0, 1);
    platform::log::setStderrEnabled(true);
    EXPECT_FALSE(store->hasPendingChanges());
    // One line for each refused write: the number is dropped, but not silently.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(progress::readLive(*store, Family::worldUnlocked, 5), 0);
}

}  // namespace
