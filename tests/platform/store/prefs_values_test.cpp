// The store as the game sees it: defaults, types, immediate writes, the reset.

#include "platform/store/prefs_store.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::PrefsStore;

// Reading must not create the key either, which is why nothing is pending after the two reads.
TEST(PrefsValues, AbsentKeysReadZeroAndEmpty) {
    auto store = PrefsStore::inMemory();
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getString("userNamePref"), "");
    EXPECT_FALSE(store->hasPendingChanges());
}

// Each read sees the latest write although nothing has been flushed, so a read-and-add such as 41
// + 1 works within one frame.
TEST(PrefsValues, WritesAreVisibleAtOnceWithoutAFlush) {
    auto store = PrefsStore::inMemory();
    store->setInt("Score", 41);
    store->setInt("Score", store->getInt("Score") + 1);
    store->setString("userNamePref", "nut k@L@lO@k eater");
    EXPECT_EQ(store->getInt("Score"), 42);
    EXPECT_EQ(store->getString("userNamePref"), "nut k@L@lO@k eater");
}

// A value is returned only by the getter of the type it was written with; there is no conversion
// in either direction, so the integer 1 does not read as "1".
TEST(PrefsValues, KeysAreTypedAndAWrongTypeReadsAsAbsent) {
    auto store = PrefsStore::inMemory();
    store->setInt("AdCounter", 1);
    store->setString("MyNews", "new update");
    EXPECT_EQ(store->getString("AdCounter"), "");
    EXPECT_EQ(store->getInt("MyNews"), 0);
    // A text that looks like a number is still a text.
    store->setString("theLang", "7");
    EXPECT_EQ(store->getInt("theLang"), 0);
    // Writing the other type replaces the value and its type.
    store->setInt("MyNews", 3);
    EXPECT_EQ(store->getInt("MyNews"), 3);
    EXPECT_EQ(store->getString("MyNews"), "");
}

TEST(PrefsValues, KeepsTheWholeIntegerRangeAndUnusualText) {
    auto store = PrefsStore::inMemory();
    store->setInt("low", std::numeric_limits<int>::min());
    store->setInt("high", std::numeric_limits<int>::max());
    // The length is given because the constructor without it would stop at the NUL and keep only
    // "a".
    const std::string withNul("a\0b", 3);
    store->setString("nul", withNul);
    // An empty key is a key like the others and has its own value.
    store->setString("", "empty key");
    EXPECT_EQ(store->getInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("high"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->getString(""), "empty key");
}

TEST(PrefsValues, DeleteAllMakesEveryKeyAbsent) {
    auto store = PrefsStore::inMemory();
    store->setInt("asGuest", 1);
    store->setInt("Score", 900);
    store->setString("userNamePref", "someone");
    store->deleteAll();
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getString("userNamePref"), "");
    // The store remains usable after the reset; the new value is not swallowed by the deletion.
    store->setInt("Score", 5);
    EXPECT_EQ(store->getInt("Score"), 5);
}

// A write counts as pending only if it changes the value: 12 over a flushed 12 leaves nothing to
// do, 13 does. Code may therefore set the same value every frame without causing disk writes.
TEST(PrefsValues, RewritingTheSameValueLeavesNothingToFlush) {
    auto store = PrefsStore::inMemory();
    store->setInt("distanceCounter", 12);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    store->setInt("distanceCounter", 12);
    EXPECT_FALSE(store->hasPendingChanges());
    store->setInt("distanceCounter", 13);
    EXPECT_TRUE(store->hasPendingChanges());
}

TEST(PrefsValues, AStoreInMemoryIsNotPersistent) {
    auto store = PrefsStore::inMemory();
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Score", 3);
    // With no file behind it, flush still reports success and the value stays readable, so callers
    // need no special case.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getInt("Score"), 3);
}

}  // namespace
