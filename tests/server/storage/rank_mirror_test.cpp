// PostgreSQL's ranks from memory: the mirror follows the tree's folds and must
// give the exact rank of every account once it has read them, answer nothing
// once it is further behind than its lag allows, start again from the whole
// order when it missed folds, and never give a player a rank from before the
// player's own write.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "server/storage/pg_connection.h"
#include "server/storage/pg_rank_folder.h"
#include "server/storage/pg_rank_mirror.h"
#include "storage_test_support.h"

namespace {

using namespace storage_test;
using namespace std::chrono_literals;

class RankMirrorTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (GetParam() != "postgresql") {
            GTEST_SKIP() << "SQLite ranks in the process already";
        }
        link = std::make_unique<PgConnection>(database->address());
        // Lone places and ties of two and three.
        const std::vector<std::pair<std::int32_t, std::int32_t>> places = {
            {5, 5}, {900, 40}, {0, 0}, {0, 0}, {0, 0}, {300, 7}, {300, 7}, {70000, 1}, {12, 3}, {12, 4}};
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::string name = "Runner" + std::to_string(i);
            all[name] = {create(*storage, name, places[i].first, places[i].second), places[i].first, places[i].second};
        }
        foldAll();
    }

    // Folds everything owed now, waiting for the folder of `storage` if it is at it.
    void foldAll() {
        while (foldPendingRanks(*link, true) > 0) {
        }
    }

    void move(const std::string& name, std::int32_t distance, std::int32_t score) {
        ASSERT_TRUE(storage->updateFields(name, std::vector<FieldValue>{{Field::distance, distance},
                                                                        {Field::score, score}}));
        all[name].distance = distance;
        all[name].score = score;
    }

    void expectEveryRank(const PgRankMirror& mirror, const std::string& when) {
        for (const auto& [name, me] : all) {
            EXPECT_EQ(mirror.rank(name), countedRank(all, me)) << name << " " << when;
        }
    }

    std::unique_ptr<PgConnection> link;
    PlacedAccounts all;
};

TEST_P(RankMirrorTest, FollowsMovesCreationsAndDeletionsFoldByFold) {
    PgRankMirror mirror(10s);
    EXPECT_EQ(mirror.rank("Runner1"), std::nullopt) << "nothing loaded yet";
    mirror.refresh(*link);
    expectEveryRank(mirror, "loaded");

    // Out of a tie of three, into a tie of two, to the top, back where it was.
    move("Runner2", 300, 7);
    move("Runner1", 70000, 9);
    move("Runner9", 12, 3);
    move("Runner9", 12, 4);
    foldAll();
    all["Late"] = {create(*storage, "Late", 0, 0), 0, 0};
    ASSERT_TRUE(storage->deleteAccount("Runner5"));
    all.erase("Runner5");
    foldAll();
    // A deleted name taken again, by an account with a later id.
    all["Runner5"] = {create(*storage, "Runner5", 300, 7), 300, 7};
    foldAll();
    mirror.refresh(*link);
    expectEveryRank(mirror, "after three folds");
    EXPECT_EQ(mirror.rank("Nobody"), std::nullopt);

    // Many accounts at once go into the tree directly: the mirror sees them too.
    std::vector<NewAccount> imported;
    for (int i = 0; i < 300; ++i) {
        NewAccount account = newAccount("Imported" + std::to_string(i));
        account.record[Field::distance] = i % 50;
        account.record[Field::score] = i % 7;
        imported.push_back(account);
    }
    ASSERT_EQ(storage->importAccounts(imported), imported.size());
    for (const NewAccount& account : imported) {
        all[account.name] = {storage->findAccount(account.name)->id, account.record[Field::distance],
                             account.record[Field::score]};
    }
    mirror.refresh(*link);
    expectEveryRank(mirror, "after an import");
    EXPECT_EQ(mirror.loads(), 1) << "followed the folds without loading again";
}

TEST_P(RankMirrorTest, AnswersNothingOnceFurtherBehindThanItsLag) {
    PgRankMirror mirror(150ms);
    mirror.refresh(*link);
    expectEveryRank(mirror, "loaded");

    // The folder held off, as by a stuck process: the move stays owed.
    auto holder = std::make_unique<PgConnection>(database->address());
    holder->run("SELECT 1 FROM pg_advisory_lock(1918987883, hashtext(current_schema()))");
    move("Runner0", 80000, 1);
    std::this_thread::sleep_for(200ms);
    mirror.refresh(*link);
    for (const auto& [name, me] : all) {
        EXPECT_EQ(mirror.rank(name), std::nullopt) << name << ": a move owed for longer than the lag";
    }

    holder->run("SELECT pg_advisory_unlock(1918987883, hashtext(current_schema()))");
    foldAll();
    mirror.refresh(*link);
    expectEveryRank(mirror, "after the fold");
}

TEST_P(RankMirrorTest, LoadsTheWholeOrderAgainWhenItMissedFolds) {
    PgRankMirror mirror(10s);
    mirror.refresh(*link);
    move("Runner3", 1, 1);
    foldAll();
    move("Runner4", 2, 2);
    foldAll();
    // As if the mirror had been out of touch for longer than the folds are kept.
    link->run("DELETE FROM rank_folds WHERE fold < (SELECT MAX(fold) FROM rank_folds)");
    mirror.refresh(*link);
    EXPECT_EQ(mirror.loads(), 2);
    expectEveryRank(mirror, "loaded again");

    // As after a restore from a backup: the folds begin again from 1, below
    // the mirror's last.
    link->run("DELETE FROM rank_folds");
    move("Runner3", 3, 3);
    foldAll();
    mirror.refresh(*link);
    EXPECT_EQ(mirror.loads(), 3);
    expectEveryRank(mirror, "after the folds began again");
}

TEST_P(RankMirrorTest, APlayersRankAfterItsOwnWriteIsExactAtOnce) {
    std::mutex logged;
    bool loaded = false;
    Options options;
    options.rankLag = 10s;
    options.log = [&](std::string_view line) {
        const std::lock_guard lock(logged);
        if (line.find("rank order is in memory") != std::string_view::npos) loaded = true;
    };
    auto mirrored = database->open(options);
    for (int wait = 0; wait < 500; ++wait) {
        {
            const std::lock_guard lock(logged);
            if (loaded) break;
        }
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(loaded) << "the rank order was not loaded within 5 s";
    std::this_thread::sleep_for(100ms);  // a round or two more: fresh with nothing owed

    // The folder held off: the mirror stays at the order before the write, well
    // within its lag, and would give the rank from before it.
    auto holder = std::make_unique<PgConnection>(database->address());
    holder->run("SELECT 1 FROM pg_advisory_lock(1918987883, hashtext(current_schema()))");
    ASSERT_TRUE(mirrored->updateFields("Runner2", std::vector<FieldValue>{{Field::distance, 100000}}));
    all["Runner2"].distance = 100000;
    EXPECT_EQ(mirrored->rank("Runner2"), countedRank(all, all["Runner2"]));
    // A new account is not in the order yet: the database ranks it.
    all["Fresh"] = {create(*mirrored, "Fresh", 900, 41), 900, 41};
    EXPECT_EQ(mirrored->rank("Fresh"), countedRank(all, all["Fresh"]));
    holder->run("SELECT pg_advisory_unlock(1918987883, hashtext(current_schema()))");
}

INSTANTIATE_TEST_SUITE_P(Backends, RankMirrorTest, ::testing::ValuesIn(backends));

}  // namespace
