// The world and runner tables: every list of worlds and runners reads them, so
// what they say about places, keys and prices must hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"

namespace {

using progress::Family;
using progress::Namespace;

// These tests hold the world and runner tables to their rules: an entry's index equals its
// position, names do not repeat, and prices, server fields and unlock keys have the expected
// values. The lookups worldAt, worldOfScene and runnerAt are checked against the table entries
// themselves. Because the unlock keys also exist in the progress record, the tests compare them
// with keyOf and finally read flags written under a table key back through readLive. A new world
// or runner therefore needs matching changes in the table, the key family and the expected values
// here.
TEST(WorldTable, EachWorldSitsAtItsOwnIndex) {
    for (std::size_t i = 0; i < progress::worlds.size(); ++i) {
        EXPECT_EQ(progress::worlds[i].index, static_cast<int>(i)) << progress::worlds[i].name;
        // Addresses are compared, not contents: the lookup must hand out the entry in the table,
        // not a copy.
        EXPECT_EQ(progress::worldAt(static_cast<int>(i)), &progress::worlds[i]);
    }
    EXPECT_EQ(progress::worldAt(-1), nullptr);
    // worldCount is one past the last valid index, so it is the smallest number that must be
    // refused at the upper end.
    EXPECT_EQ(progress::worldAt(progress::worldCount), nullptr);
    EXPECT_EQ(&progress::firstWorld, progress::worldAt(0));
}

TEST(WorldTable, NamesAreUniqueSoThatAButtonOrASceneMeansOneWorld) {
    std::set<std::string_view> names, scenes, folders, restarts, starts, texts;
    std::set<int> buildIndices;
    for (const progress::WorldEntry& world : progress::worlds) {
        // insert returns a pair whose second is false when the value was already in the set, so
        // each of these lines fails at the first repeated value.
        EXPECT_TRUE(names.insert(world.name).second) << world.name;
        EXPECT_TRUE(scenes.insert(world.scene).second) << world.scene;
        EXPECT_TRUE(folders.insert(world.levelFolder).second) << world.levelFolder;
        EXPECT_TRUE(restarts.insert(world.restartOperation).second) << world.restartOperation;
        EXPECT_TRUE(starts.insert(world.hubStartOperation).second) << world.hubStartOperation;
        EXPECT_TRUE(texts.insert(world.titleText).second) << world.titleText;
        // "main" is 0 and the hub "start" 1: the runs come after them.
        EXPECT_GE(world.buildIndex, 2) << world.scene;
        EXPECT_TRUE(buildIndices.insert(world.buildIndex).second) << world.scene;
        EXPECT_EQ(progress::worldOfScene(world.scene), &world);
    }
    // The empty name is among them, so a scene that is not set does not pass for a world.
    for (const std::string_view notAWorld : {"main", "start", "runLab", "sandbox", ""})
        EXPECT_EQ(progress::worldOfScene(notAWorld), nullptr) << notAWorld;
}

TEST(WorldTable, TheForestIsFreeAndEveryOtherWorldIsBoughtUnderItsOwnKeys) {
    const progress::WorldEntry& forest = progress::worlds[0];
    EXPECT_EQ(forest.scene, "mainJungle");
    EXPECT_EQ(forest.price, 0);
    // The first world has no unlock flag to store, so its keys are empty. Code that goes through
    // the worlds has to treat it as open and not look up an empty key.
    EXPECT_TRUE(forest.unlock.guest.empty() && forest.unlock.account.empty() && forest.serverField.empty());
    EXPECT_TRUE(forest.hubButton.empty());

    struct Expected {
        int price;
        int bestDistance;
        const char* serverField;
        const char* hubButton;
    };
    // The rows begin with world 1, since the free world has no row, so world n is found at
    // expected[n - 1]. A new world needs a row here, or the loop reads past the end.
    const Expected expected[] = {{500, 0, "adventure1", "beachButton"},
                                 {1000, 0, "adventure2", "caveButton"},
                                 {5000, 400, "adventure3", "pharaohButton"},
                                 {10000, 600, "adventure4", "IceButton"}};
    for (int n = 1; n < progress::worldCount; ++n) {
        const progress::WorldEntry& world = progress::worlds[static_cast<std::size_t>(n)];
        const Expected& e = expected[n - 1];
        SCOPED_TRACE(std::string(world.name));
        EXPECT_EQ(world.price, e.price);
        EXPECT_EQ(world.bestDistanceNeeded, e.bestDistance);
        EXPECT_EQ(world.serverField, e.serverField);
        EXPECT_EQ(world.hubButton, e.hubButton);
        // The progress record's family of world keys is the table's.
        EXPECT_EQ(progress::keyOf(Family::worldUnlocked, n, Namespace::guest), world.unlock.guest);
        EXPECT_EQ(progress::keyOf(Family::worldUnlocked, n, Namespace::account), world.unlock.account);
        EXPECT_EQ(world.unlock.guest, "world" + std::to_string(n));
        EXPECT_EQ(world.unlock.account, "world" + std::to_string(n) + "online");
    }
    // The family numbers only the worlds that are bought: 5 worlds give 4 keys.
    EXPECT_EQ(progress::familySize(Family::worldUnlocked), progress::worldCount - 1);
}

TEST(RunnerTable, EachRunnerSitsAtItsOwnIndexWithItsControllerAndPictures) {
    // The last runner has index 3 but uses "Animation/5", so the controller cannot be worked out
    // from the index.
    const char* const controllers[] = {"Animation/0", "Animation/1", "Animation/2", "Animation/5"};
    std::set<std::string_view> names, texts;
    for (std::size_t i = 0; i < progress::runners.size(); ++i) {
        const progress::RunnerEntry& runner = progress::runners[i];
        SCOPED_TRACE(std::string(runner.name));
        EXPECT_EQ(runner.index, static_cast<int>(i));
        EXPECT_EQ(progress::runnerAt(static_cast<int>(i)), &runner);
        EXPECT_EQ(runner.animation, controllers[i]);
        // The picture folder is derived from the name, so renaming a runner also means moving its
        // pictures.
        EXPECT_EQ(runner.spriteFolder, "characters/" + std::string(runner.name));
        EXPECT_TRUE(names.insert(runner.name).second);
        EXPECT_TRUE(texts.insert(runner.titleText).second);
    }
    EXPECT_EQ(progress::runnerAt(-1), nullptr);
    EXPECT_EQ(progress::runnerAt(progress::runnerCount), nullptr);
}

TEST(RunnerTable, TheSquirrelIsFreeAndEveryOtherRunnerIsBoughtUnderItsOwnKeys) {
    const progress::RunnerEntry& squirrel = progress::runners[0];
    EXPECT_EQ(squirrel.price, 0);
    // As with the first world, empty keys mean that there is no flag to read for the free runner.
    EXPECT_TRUE(squirrel.unlock.guest.empty() && squirrel.unlock.account.empty() && squirrel.serverField.empty());

    // Both arrays start at runner 1, hence n - 1 below: runner 2 costs prices[1], which is 2000,
    // and its offer is "showBuyPanel4".
    const int prices[] = {1000, 2000, 4000};
    const char* const offers[] = {"showBuyPanel3", "showBuyPanel4", "showBuyPanel5"};
    for (int n = 1; n < progress::runnerCount; ++n) {
        const progress::RunnerEntry& runner = progress::runners[static_cast<std::size_t>(n)];
        SCOPED_TRACE(std::string(runner.name));
        EXPECT_EQ(runner.price, prices[n - 1]);
        EXPECT_EQ(runner.hubOfferOperation, offers[n - 1]);
        EXPECT_EQ(runner.serverField, "character" + std::to_string(n));
        EXPECT_EQ(progress::keyOf(Family::characterUnlocked, n, Namespace::guest), runner.unlock.guest);
        EXPECT_EQ(progress::keyOf(Family::characterUnlocked, n, Namespace::account), runner.unlock.account);
        // The account key is the guest key plus "online", so runner 2 has "character2" and
        // "character2online".
        EXPECT_EQ(runner.unlock.account, std::string(runner.unlock.guest) + "online");
    }
    EXPECT_EQ(progress::familySize(Family::characterUnlocked), progress::runnerCount - 1);
}

// The flags are written under the table's keys and read through the families, so the test fails if
// the two disagree on a name. The runner's flag is the guest's and the world's is the account's,
// which lets one store show both namespaces.
TEST(RunnerTable, AnUnlockReadThroughTheTablesKeysSeesTheStoredFlag) {
    const auto store = platform::PrefsStore::inMemory();
    store->setInt(progress::key::asGuest, 1);
    store->setInt(progress::runners[2].unlock.guest, 1);
    store->setInt(progress::worlds[3].unlock.account, 1);
    EXPECT_EQ(progress::readLive(*store, Family::characterUnlocked, 2), 1);
    EXPECT_EQ(progress::readLive(*store, Family::worldUnlocked, 3), 0) << "the account's flag is not the guest's";
    store->setInt(progress::key::asGuest, 0);
    // Nothing was written in between except asGuest: the read has moved from "world3" to
    // "world3online", where the flag was set.
    EXPECT_EQ(progress::readLive(*store, Family::worldUnlocked, 3), 1);
}

}  // namespace
