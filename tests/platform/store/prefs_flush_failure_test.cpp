// A flush the file refuses keeps every change pending, logs once, and writes it
// all when the file accepts writes again.

#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "store_test_support.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::PrefsStore;
using store_test::RawDb;
using store_test::ScratchDir;

// Drives flushes into a file that refuses them and checks that nothing is lost. The first test
// blocks the store with a second connection's lock, then releases it and follows the pending
// changes to disk and into a reopened store. The second gives a path where no file can be created
// and expects a working store that stays in memory.
TEST(PrefsFlushFailure, ALockedFileKeepsTheChangesPendingUntilItIsFree) {
    const test_support::ExpectLoggedError expect("cannot write");
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    auto store = PrefsStore::open(file);
    store->setInt("Score", 1);
    ASSERT_TRUE(store->flush());

    RawDb other(file);
    // Holds SQLite's write lock until the COMMIT below, so the store's flushes fail in between.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store->setInt("Score", 2);
    store->deleteAll();
    store->setInt("jewelScore", 3);

    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    EXPECT_FALSE(store->flush());
    // The second failure in a row must add no log line, which the count of 1 below checks.
    EXPECT_FALSE(store->flush());
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_EQ(capture.lines().size(), 1u) << "a failing disk is reported once, not every frame";
    EXPECT_TRUE(capture.contains("cannot write"));
    // Reads never depend on the disk.
    EXPECT_EQ(store->getInt("jewelScore"), 3);
    // The file still holds 1 at this point; 0 shows that the read sees the pending deleteAll.
    EXPECT_EQ(store->getInt("Score"), 0);

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(capture.contains("again"));
    // Destroys the store first, so the values below come from the file and not from its memory.
    store.reset();

    auto again = PrefsStore::open(file);
    // Score was 1 on disk before the lock, so 0 proves that the delayed flush carried the deletion
    // too, not just the new key.
    EXPECT_EQ(again->getInt("Score"), 0);
    EXPECT_EQ(again->getInt("jewelScore"), 3);
}

TEST(PrefsFlushFailure, AFolderThatCannotHoldTheFileGivesAStoreInMemory) {
    const test_support::ExpectLoggedError expect("cannot use");
    const test_support::ExpectLoggedError expectToo("cannot write");
    ScratchDir dir;
    // A plain file where the folder should be: nothing can be created below it.
    store_test::writeFile(dir / "blocked", "a file, not a folder");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    auto store = PrefsStore::open(dir / "blocked/prefs.sqlite");
    platform::log::setStderrEnabled(true);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(capture.contains("in memory only"));
    EXPECT_EQ(store_test::readFile(dir / "blocked"), "a file, not a folder");
    store->setInt("Score", 8);
    EXPECT_EQ(store->getInt("Score"), 8);
    // With no file behind it the flush reports failure and the change stays pending, though the
    // value can still be read.
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasPendingChanges());
}

}  // namespace
