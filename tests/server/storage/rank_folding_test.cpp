// PostgreSQL folds the rank tree in batches: a write owes the tree its move and
// a folder pays it later. These tests hold the folder off with its own lock, the
// way a slow or killed server process would, and check that every rank is exact
// while moves are owed, that owed moves outlive the process that made them, and
// that the next fold leaves the tree in step with the accounts.

#include <map>
#include <string>

#include "server/storage/pg_connection.h"
#include "storage_test_support.h"

namespace {

using namespace storage_test;

class RankFoldingTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (GetParam() != "postgresql") {
            GTEST_SKIP() << "SQLite's tree is written by each write";
        }
    }

    // A session of its own that holds the folder's lock until released.
    std::unique_ptr<PgConnection> holdFolding() {
        auto session = std::make_unique<PgConnection>(database->address());
        session->run("SELECT 1 FROM pg_advisory_lock(1918987883, hashtext(current_schema()))");
        return session;
    }
    static void release(PgConnection& session) {
        session.run("SELECT pg_advisory_unlock(1918987883, hashtext(current_schema()))");
    }
    static std::int64_t owed(PgConnection& session) {
        return session.run("SELECT COUNT(*) FROM rank_pending").integer(0, 0);
    }

    void expectEveryRank(const PlacedAccounts& all, const std::string& when) {
        for (const auto& [name, me] : all) {
            EXPECT_EQ(storage->rank(name), countedRank(all, me)) << name << " " << when;
        }
    }

    void move(PlacedAccounts& all, const std::string& name, std::int32_t distance,
              std::int32_t score) {
        ASSERT_TRUE(storage->updateFields(name, std::vector<FieldValue>{{Field::distance, distance},
                                                                        {Field::score, score}}));
        all[name].distance = distance;
        all[name].score = score;
    }
};

TEST_P(RankFoldingTest, RanksAreExactWhileMovesAreOwedAndTheNextProcessFoldsThem) {
    PlacedAccounts all;
    // Lone places, a tie of three and a tie of two, folded before the folder is held.
    const std::vector<std::pair<std::int32_t, std::int32_t>> places = {
        {5, 5}, {900, 40}, {0, 0}, {0, 0}, {0, 0}, {300, 7}, {300, 7}, {70000, 1}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string name = "Folded" + std::to_string(i);
        all[name] = {create(*storage, name, places[i].first, places[i].second), places[i].first, places[i].second};
    }
    ASSERT_EQ(storage->checkIntegrity(), "");

    auto session = holdFolding();
    // Owed, each of a kind: into a lone account's place behind it (the tree keeps
    // no id levels for a lone account), out of a tie of two, into a tie, back and
    // forth to where it began, a creation into a tie and a deletion.
    move(all, "Folded7", 5, 5);
    move(all, "Folded6", 0, 0);
    move(all, "Folded1", 1, 1);
    move(all, "Folded1", 900, 40);
    move(all, "Folded0", 70000, 2);
    all["Owed"] = {create(*storage, "Owed", 300, 7), 300, 7};
    ASSERT_TRUE(storage->deleteAccount("Folded3"));
    all.erase("Folded3");
    EXPECT_GT(owed(*session), 0) << "the folder ran while its lock was held";
    expectEveryRank(all, "while owed");

    // A server process that ends before its folder runs leaves its debts in the
    // database; another process pays them.
    storage.reset();
    storage = database->open();
    expectEveryRank(all, "owed, after a restart");
    release(*session);
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(owed(*session), 0);
    expectEveryRank(all, "after the fold");
}

TEST_P(RankFoldingTest, TheCheckFindsAnAccountTheTreeCountsAtAnotherPlace) {
    create(*storage, "Runner1", 10, 10);
    create(*storage, "Runner2", 20, 20);
    ASSERT_EQ(storage->checkIntegrity(), "");
    // Moved behind the storage's back: nothing owed, so the tree is wrong.
    database->rawExecute("UPDATE accounts SET distance = 30 WHERE name = 'Runner1'");
    EXPECT_NE(storage->checkIntegrity().find("another place"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, RankFoldingTest, ::testing::ValuesIn(backends));

}  // namespace
