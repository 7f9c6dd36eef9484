// A store file that cannot be used is moved aside with its bytes intact, the
// error is logged and a fresh store starts; a usable one is never touched.

#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "store_test_support.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using platform::PrefsStore;
using store_test::RawDb;
using store_test::ScratchDir;

// A store file with enough keys to span several pages.
void writeBigStore(const std::filesystem::path& file) {
    // The store closes when this function returns, so the cases that cut or damage the file work
    // on a finished one that no connection holds.
    auto store = PrefsStore::open(file);
    // The values alone take 400 * 40 = 16,000 bytes, which is more than the 12,288 (4096 * 3)
    // below which the damaged pages case writes.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(40, 'x'));
    ASSERT_TRUE(store->flush());
}

// One way to end up with an unusable file. The name appears in failure messages and, cleaned up by
// the lambda at the end of the list, in the test's own name.
struct BadFile {
    const char* name;
    // Called with a path where nothing exists yet; it must leave the bad file there and hold no
    // connection to it afterwards.
    std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest builds a new fixture for each BadFile, so every case starts in its own scratch
// folder.
class PrefsRecoveryTest : public ::testing::TestWithParam<BadFile> {
protected:
    // The errors are expected here, so they stay off the console. TearDown also runs after a
    // failed ASSERT, which keeps the switch from staying off for later tests.
    void SetUp() override { platform::log::setStderrEnabled(false); }
    void TearDown() override { platform::log::setStderrEnabled(true); }
    ScratchDir dir;
    // Must stay below `dir`: members are initialised in order of declaration, and this path is
    // built from it.
    std::filesystem::path file = dir / "prefs.sqlite";
};

// Runs once per entry of the list below: make the bad file, remember its bytes, open the store
// over it, then compare what was moved aside and use the fresh store through a close and a reopen.
TEST_P(PrefsRecoveryTest, MovesTheFileAsideLogsAndStartsFresh) {
    const test_support::ExpectLoggedError expect("is not a usable store");
    const test_support::ExpectLoggedError expectToo("starting a fresh store");
    GetParam().make(file);
    // Read before the open, because afterwards this path belongs to the fresh store.
    const std::string original = store_test::readFile(file);

    // Started after make(), since some cases open a store themselves; what is captured comes from
    // the open under test.
    platform::log::Capture capture;
    auto store = PrefsStore::open(file);
    EXPECT_TRUE(capture.contains("not a usable store")) << GetParam().name;
    // The replacement has to be a real file again, not a store that lives in memory only.
    EXPECT_TRUE(store->isPersistent());
    // The text file case contains "Score=12", so a 0 here also shows that nothing was salvaged
    // from the old content.
    EXPECT_EQ(store->getInt("Score"), 0);

    const auto aside = dir.filesMovedAside("prefs.sqlite");
    // An ASSERT, because front() on an empty vector would be undefined.
    ASSERT_EQ(aside.size(), 1u) << GetParam().name;
    EXPECT_EQ(store_test::readFile(aside.front()), original);

    // The fresh store works and keeps what it is given.
    store->setInt("Score", 12);
    ASSERT_TRUE(store->flush());
    // Closes the first store, so that the 12 below can only come from the file.
    store.reset();
    EXPECT_EQ(PrefsStore::open(file)->getInt("Score"), 12);
}

// The first two files are no databases at all, the next two are stores broken after they were
// written, and the last three are valid SQLite databases that are still not a store this code can
// use.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsRecoveryTest,
    ::testing::Values(
        BadFile{"garbage", [](const std::filesystem::path& f) { store_test::writeFile(f, std::string(5000, '\x5a')); }},
        BadFile{"text file", [](const std::filesystem::path& f) { store_test::writeFile(f, "Score=12\nasGuest=1\n"); }},
        BadFile{"truncated store",
                [](const std::filesystem::path& f) {
                    writeBigStore(f);
                    // The extra 100 bytes put the cut inside a page: a file of 40,960 bytes would
                    // shrink to 20,580, which is no multiple of 4096.
                    std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2 + 100);
                }},
        BadFile{"damaged pages",
                [](const std::filesystem::path& f) {
                    writeBigStore(f);
                    std::string bytes = store_test::readFile(f);
                    // Overwrites every seventh byte from 4104 up to 12,287 at most. The first 4096
                    // bytes, with the SQLite header, stay intact, so the file still looks like a
                    // database from its start.
                    for (std::size_t i = 4096 + 8; i < bytes.size() && i < 4096 * 3; i += 7) bytes[i] = '\x7f';
                    store_test::writeFile(f, bytes);
                }},
        BadFile{"another program's database",
                [](const std::filesystem::path& f) {
                    // Opening a missing file creates it, and the destructor closes it when the
                    // lambda ends, before the store under test opens the same path.
                    RawDb raw(f);
                    raw.exec("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
                }},
        BadFile{"a newer store version",
                [](const std::filesystem::path& f) {
                    { auto store = PrefsStore::open(f); }
                    RawDb raw(f);
                    // Only the version changes; table and other marks stay as the store made them.
                    // The value lies above the 1 used in the next case.
                    raw.exec("PRAGMA user_version = 9");
                }},
        BadFile{"our marks on the wrong table",
                [](const std::filesystem::path& f) {
                    RawDb raw(f);
                    // Here the two marks are set but the table is not the store's `prefs`, so a
                    // check of the marks alone would accept this file.
                    raw.exec("CREATE TABLE other(x); PRAGMA application_id = 1381322320; PRAGMA user_version = 1;");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
        std::string name;
        // Test names may not hold spaces or punctuation: "another program's database" becomes
        // "another_program_s_database". The cast matters because isalnum is undefined for negative
        // char values.
        for (const char c : std::string(param.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// SQLite treats a file of zero length as a new database, so the open must neither log the error
// nor move anything aside.
TEST(PrefsRecovery, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    store_test::writeFile(file, "");
    platform::log::Capture capture;
    auto store = PrefsStore::open(file);
    EXPECT_FALSE(capture.contains("not a usable store"));
    EXPECT_TRUE(dir.filesStartingWith("prefs.sqlite.corrupt-").empty());
    store->setInt("Score", 4);
    EXPECT_TRUE(store->flush());
}

TEST(PrefsRecovery, TheJournalOfABadFileMovesWithItAndNeverReachesTheFreshStore) {
    const test_support::ExpectLoggedError expect("is not a usable store");
    const test_support::ExpectLoggedError expectToo("starting a fresh store");
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    // A journal of some other database that would replay into whatever file
    // bears this name.
    {
        // `other` must still be open when its journal is copied: closing the last connection would
        // write the journal back into the database and delete it. Turning off the automatic
        // checkpoint keeps the rows in the journal until then.
        RawDb other(dir / "other.sqlite");
        // Same table name and key as the real store, so a replay would be visible as a Score of
        // 999.
        other.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO prefs VALUES('Score', 999);");
        std::filesystem::copy_file(dir / "other.sqlite-wal", dir / "prefs.sqlite-wal");
    }
    const std::string garbage(4096, '\x01');
    store_test::writeFile(file, garbage);
    const std::string journal = store_test::readFile(dir / "prefs.sqlite-wal");
    platform::log::setStderrEnabled(false);
    auto store = PrefsStore::open(file);
    platform::log::setStderrEnabled(true);
    // 0 and not 999: the planted journal did not reach the fresh store.
    EXPECT_EQ(store->getInt("Score"), 0);
    const auto aside = dir.filesMovedAside("prefs.sqlite");
    ASSERT_EQ(aside.size(), 1u);
    // Both kept exactly as found: nothing was replayed into the bad file either.
    EXPECT_EQ(store_test::readFile(aside.front()), garbage);
    std::filesystem::path asideJournal = aside.front();
    // The journal keeps its pairing by name: it is called like the moved file plus "-wal".
    asideJournal += "-wal";
    EXPECT_EQ(store_test::readFile(asideJournal), journal);
}

// The rounds follow each other without a pause, so a name made from the time alone could repeat.
// Two files at the end mean that the second move did not replace the first.
TEST(PrefsRecovery, TwoBadFilesInOneSecondAreBothKept) {
    const test_support::ExpectLoggedError expect("is not a usable store");
    const test_support::ExpectLoggedError expectToo("starting a fresh store");
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    platform::log::setStderrEnabled(false);
    for (int round = 0; round < 2; ++round) {
        store_test::writeFile(file, "not a store " + std::to_string(round));
        // The returned store is dropped at once, which closes the fresh file before the next round
        // overwrites it.
        PrefsStore::open(file);
    }
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(dir.filesMovedAside("prefs.sqlite").size(), 2u);
}

TEST(PrefsRecovery, AValueOfAnotherKindReadsAsAbsentAndStaysInTheFile) {
    const test_support::ExpectLoggedError expect("it reads as absent");
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        auto store = PrefsStore::open(file);
        // No flush follows; the 5 read further down shows that closing the store saves what is
        // pending.
        store->setInt("Score", 5);
    }
    {
        RawDb raw(file);
        // A fraction, an integer above the int maximum of 2,147,483,647 and a blob: three values
        // that neither getInt nor getString can return as they are.
        raw.exec("INSERT INTO prefs VALUES('jewelScore', 2.5), ('huge', 9000000000), ('blob', x'00ff')");
    }
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    auto store = PrefsStore::open(file);
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(store->getInt("Score"), 5);
    EXPECT_EQ(store->getInt("jewelScore"), 0);
    EXPECT_EQ(store->getInt("huge"), 0);
    EXPECT_EQ(store->getString("blob"), "");
    EXPECT_TRUE(capture.contains("\"jewelScore\""));
    EXPECT_TRUE(capture.contains("\"huge\""));
    EXPECT_TRUE(dir.filesStartingWith("prefs.sqlite.corrupt-").empty());
    store.reset();
    // Looks past the store once it is closed: the large number is still there in full, neither cut
    // to an int nor deleted.
    RawDb raw(file);
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'huge'"), "9000000000");
}

}  // namespace
