// The store on disk: what a flush writes, what the next launch reads back.

#include "platform/store/prefs_store.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace {

using platform::PrefsStore;
using store_test::RawDb;
using store_test::ScratchDir;

// Checks the store against the database file itself. Each test opens a store on a path in its own
// scratch folder, changes keys and flushes, then looks at the result in one of two ways: through a
// second store opened on the same path, or through a raw connection that reads the prefs table
// with SQL. The inner scopes matter, because the first store must be gone before the next one
// stands for a new launch.
class PrefsFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = dir / "nested/folder/prefs.sqlite";
};

TEST_F(PrefsFileTest, CreatesTheFileAndItsFolder) {
    auto store = PrefsStore::open(file);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PrefsFileTest, FlushedKeysComeBackAtTheNextLaunchWithTheirTypes) {
    {
        auto store = PrefsStore::open(file);
        store->setInt("Score", 1500);
        store->setInt("asGuest", 1);
        store->setString("userNamePref", "Ayşe");
        store->setString("MyNews", "");
        ASSERT_TRUE(store->flush());
    }
    auto again = PrefsStore::open(file);
    EXPECT_EQ(again->getInt("Score"), 1500);
    EXPECT_EQ(again->getInt("asGuest"), 1);
    EXPECT_EQ(again->getString("userNamePref"), "Ayşe");
    // Reading a key as the other type gives that type's default instead of a conversion: 1500 does
    // not come back as "1500".
    EXPECT_EQ(again->getString("Score"), "");
    EXPECT_EQ(again->getInt("userNamePref"), 0);

    RawDb raw(file);
    EXPECT_EQ(raw.scalar("SELECT typeof(value) FROM prefs WHERE key = 'Score'"), "integer");
    // getString also gives "" for a key that is absent, so only the raw row proves that an empty
    // string was stored.
    EXPECT_EQ(raw.scalar("SELECT typeof(value) FROM prefs WHERE key = 'MyNews'"), "text");
}

TEST_F(PrefsFileTest, NothingReachesTheFileBeforeTheFlush) {
    auto store = PrefsStore::open(file);
    store->setInt("Score", 7);
    RawDb raw(file);
    // The count succeeds with "0" rather than failing, so opening the store has already created
    // the table.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "0");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'Score'"), "7");
}

TEST_F(PrefsFileTest, OnlyChangedKeysAreWritten) {
    auto store = PrefsStore::open(file);
    store->setInt("a", 1);
    store->setInt("b", 2);
    ASSERT_TRUE(store->flush());
    RawDb raw(file);
    // Changing a row behind the store's back shows which rows the next flush touches.
    ASSERT_EQ(raw.exec("UPDATE prefs SET value = 99 WHERE key = 'a'"), SQLITE_OK);
    store->setInt("b", 3);
    store->setInt("c", 4);
    ASSERT_TRUE(store->flush());
    // A flush that rewrote every key would have put 1 back here.
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'a'"), "99");
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'b'"), "3");
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'c'"), "4");
}

TEST_F(PrefsFileTest, TheResetReachesTheFileAndLaterWritesSurviveIt) {
    {
        auto store = PrefsStore::open(file);
        store->setInt("Score", 10);
        store->setInt("doThisONlyOneTime", 1);
        store->setString("userNamePref", "x");
        ASSERT_TRUE(store->flush());
        store->deleteAll();
        // Set after the reset but before the flush, so one flush has to carry both the deletion
        // and this new key, in that order.
        store->setInt("asGuest", 1);
        ASSERT_TRUE(store->flush());
    }
    auto again = PrefsStore::open(file);
    EXPECT_EQ(again->getInt("Score"), 0);
    EXPECT_EQ(again->getInt("doThisONlyOneTime"), 0);
    EXPECT_EQ(again->getString("userNamePref"), "");
    EXPECT_EQ(again->getInt("asGuest"), 1);
    RawDb raw(file);
    // The getters cannot tell a deleted row from one holding 0 or "", but the count can: only
    // asGuest is left.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "1");
}

TEST_F(PrefsFileTest, ClosingTheStoreWritesWhatIsPending) {
    {
        auto store = PrefsStore::open(file);
        // No flush follows; the end of the scope destroys the store, and that has to write the 33.
        store->setInt("Score", 33);
    }
    EXPECT_EQ(PrefsStore::open(file)->getInt("Score"), 33);
}

TEST_F(PrefsFileTest, RunsInWalModeSoAKilledWriterLeavesTheFileIntact) {
    auto store = PrefsStore::open(file);
    RawDb raw(file);
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsFileTest, ACheckpointFoldsTheJournalIntoTheFile) {
    auto store = PrefsStore::open(file);
    for (int frame = 1; frame <= 30; ++frame) {
        store->setInt("Score", frame);
        ASSERT_TRUE(store->flush());
    }
    // The file on its own, as a copy without the journal shows it.
    const auto fileAlone = [&] {
        const auto copy = dir / "copy.sqlite";
        // The lambda runs twice, and copy_file fails if its target already exists.
        std::filesystem::remove(copy);
        std::filesystem::copy_file(file, copy);
        RawDb raw(copy);
        return raw.scalar("SELECT value FROM prefs WHERE key = 'Score'");
    };
    // Frame 30 is committed but still sits in the journal, so the bare copy must lack it.
    // Otherwise the check for 31 below would prove nothing about the checkpoint.
    EXPECT_NE(fileAlone(), "30");
    store->setInt("Score", 31);
    // 31 has not been flushed, so the checkpoint must write pending changes as well as fold the
    // journal.
    store->checkpoint();
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(fileAlone(), "31");
}

}  // namespace
