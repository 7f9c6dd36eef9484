// The session token on the device: kept under "sessionToken", gone at logout
// and with the reset.

#include <gtest/gtest.h>

#include "online/session.h"
#include "online/unsent_record.h"
#include "platform/store/prefs_store.h"

namespace {

// Logout removes the token alone. The score and the unsent mark stay, so a write-back that failed
// before logout is still known for that account.
TEST(Session, LogoutDropsTheTokenButKeepsTheAccountKeysAndTheUnsentRecord) {
    const auto store = platform::PrefsStore::inMemory();
    game::online::storeSessionToken(*store, "f00d");
    EXPECT_EQ(store->getString("sessionToken"), "f00d");
    store->setInt("Score1", 1200);
    game::online::markUnsent(*store, "runner1", protocol::WriteBackOrder::endOfRun);

    game::online::endSession(*store);
    EXPECT_EQ(game::online::sessionToken(*store), "");
    EXPECT_EQ(store->getInt("Score1"), 1200);
    EXPECT_TRUE(game::online::isUnsent(*store, "runner1"));
}

// After the reset, erased keys read as "" or 0, which is why the keys are first given other
// values.
TEST(Session, TheResetErasesEveryKeyTheTokenIncluded) {
    const auto store = platform::PrefsStore::inMemory();
    game::online::storeSessionToken(*store, "f00d");
    store->setInt("asGuest", 1);
    game::online::markUnsent(*store, "runner1", protocol::WriteBackOrder::signInAndUnlock);
    game::online::resetDevice(*store);
    EXPECT_EQ(store->getString("sessionToken"), "");
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_FALSE(game::online::unsentRecord(*store));
}

// There is one mark, not a list: marking again replaces the stored order, here endOfRun by
// signInAndUnlock.
TEST(Session, TheUnsentMarkRemembersItsAccountAndOrder) {
    const auto store = platform::PrefsStore::inMemory();
    EXPECT_FALSE(game::online::unsentRecord(*store));
    game::online::markUnsent(*store, "runner1", protocol::WriteBackOrder::endOfRun);
    // The order is kept as a number under this key, so changing the number for endOfRun would
    // alter the meaning of marks already stored on devices.
    EXPECT_EQ(store->getInt("pendingWriteBack"), 2);
    EXPECT_TRUE(game::online::isUnsent(*store, "runner1"));
    EXPECT_FALSE(game::online::isUnsent(*store, "runner2"));
    game::online::markUnsent(*store, "runner1", protocol::WriteBackOrder::signInAndUnlock);
    EXPECT_EQ(game::online::unsentRecord(*store)->order, protocol::WriteBackOrder::signInAndUnlock);
    game::online::clearUnsent(*store);
    EXPECT_FALSE(game::online::unsentRecord(*store));
    // With no mark stored, an empty account name must not count as a match.
    EXPECT_FALSE(game::online::isUnsent(*store, ""));
}

}  // namespace
