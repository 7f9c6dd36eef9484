// The one-shot initialisation the main page runs at every start.

#include "progress/first_start_up.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

#include <gtest/gtest.h>

namespace {

using progress::Family;
using progress::Namespace;

// Each test builds an in-memory store, puts it in the state of some installation, calls
// runFirstStartUp and reads the keys back. The flags doThisONlyOneTime and doThisONlyOneTimefor28,
// kept in that same store, decide what a start still has to do, so the order of writes and starts
// within a test matters. The helper checks the guest's seven challenge codes through keyOf, while
// the other keys are spelled out.
void expectGuestCodes(const platform::PrefsStore& store, int code) {
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(store.getInt(progress::keyOf(Family::challengeCode, n, Namespace::guest)), code);
}

TEST(FirstStartUp, AFreshInstallationBecomesAGuestWithThreeOfEachAndOpenChallenges) {
    auto store = platform::PrefsStore::inMemory();
    progress::runFirstStartUp(*store);
    EXPECT_EQ(store->getInt("asGuest"), 1);
    EXPECT_EQ(store->getInt("rhinoCounter"), 3);
    EXPECT_EQ(store->getInt("slowDownCounter"), 3);
    expectGuestCodes(*store, 11111);
    EXPECT_EQ(store->getInt("doThisONlyOneTime"), 1);
    EXPECT_EQ(store->getInt("doThisONlyOneTimefor28"), 1);
    // The account's record is not touched.
    EXPECT_EQ(store->getInt("challenge1online"), 0);
    EXPECT_EQ(store->getInt("rhinoCounteronline"), 0);
}

TEST(FirstStartUp, LaterStartsChangeNothing) {
    auto store = platform::PrefsStore::inMemory();
    progress::runFirstStartUp(*store);
    // These three values differ from the 3, 11111 and 1 that a first start leaves, so a repeated
    // initialisation would show.
    store->setInt("rhinoCounter", 0);
    store->setInt("challenge2offline", 21111);
    store->setInt("asGuest", 0);
    progress::runFirstStartUp(*store);
    EXPECT_EQ(store->getInt("rhinoCounter"), 0);
    EXPECT_EQ(store->getInt("challenge2offline"), 21111);
    EXPECT_EQ(store->getInt("asGuest"), 0);
}

TEST(FirstStartUp, AnOlderInstallationResetsItsGuestCodesOnceAndKeepsItsCounters) {
    auto store = platform::PrefsStore::inMemory();
    // Only the first flag is set and the one for 28 is absent, so the guest codes are due for a
    // reset but the counters and asGuest are not.
    store->setInt("doThisONlyOneTime", 1);
    store->setInt("asGuest", 0);
    store->setInt("rhinoCounter", 1);
    store->setInt("slowDownCounter", 7);
    for (int n = 1; n <= 7; ++n) store->setInt(progress::keyOf(Family::challengeCode, n, Namespace::guest), 22212);
    store->setInt("challenge4online", 12121);

    progress::runFirstStartUp(*store);
    expectGuestCodes(*store, 11111);
    EXPECT_EQ(store->getInt("rhinoCounter"), 1);
    EXPECT_EQ(store->getInt("slowDownCounter"), 7);
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_EQ(store->getInt("challenge4online"), 12121);
    EXPECT_EQ(store->getInt("doThisONlyOneTimefor28"), 1);

    // Once only: codes won afterwards stay won.
    store->setInt("challenge1offline", 21111);
    // The start above set the second flag, so 21111 is not put back to 11111.
    progress::runFirstStartUp(*store);
    EXPECT_EQ(store->getInt("challenge1offline"), 21111);
}

TEST(FirstStartUp, AfterTheResetEverythingReadsEmptyUntilTheNextStartUp) {
    auto store = platform::PrefsStore::inMemory();
    progress::runFirstStartUp(*store);
    store->setInt("Score", 900);
    store->setInt("alreadyLogged", 1);
    store->setString("userNamePref", "player");
    store->setString("sessionToken", "secret-token");

    // This removes the two start-up flags as well, which is why the next start initialises the
    // store again.
    store->deleteAll();
    // The account namespace, with an empty record.
    EXPECT_EQ(progress::liveNamespace(*store), Namespace::account);
    EXPECT_EQ(progress::readLive(*store, progress::Quantity::points), 0);
    // With asGuest gone the live read above looks at Score1, so the guest's Score needs its own
    // check.
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getString("userNamePref"), "");
    EXPECT_EQ(store->getString("sessionToken"), "");

    progress::runFirstStartUp(*store);
    EXPECT_TRUE(progress::isGuest(*store));
    EXPECT_EQ(store->getInt("rhinoCounter"), 3);
    expectGuestCodes(*store, 11111);
}

}  // namespace
