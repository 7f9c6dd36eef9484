// The world and runner tables against what the running game holds: the scene
// registry, the server's record fields, the level files, the English texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hub/ads/ad_overlay.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/ui/text_table.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"
#include "protocol/fields.h"
#include "run_scenarios/in_process_game.h"

namespace {

using run_scenarios::InProcessGame;

// The lookup is checked in both directions, from scene name to index and from index back to name.
// Two worlds with different scenes but the same build index would therefore fail on at least one
// of them.
TEST(WorldTable, TheGameRegistersEachWorldsRunAtItsBuildIndex) {
    InProcessGame game;
    for (const progress::WorldEntry& world : progress::worlds) {
        EXPECT_EQ(game.engine.scenes().indexOf(world.scene), world.buildIndex) << world.scene;
        EXPECT_EQ(game.engine.scenes().nameOf(world.buildIndex), world.scene);
    }
}

// Worlds and runners tie their unlock to the server by the same rule: the record field named in
// the table must translate to the account key named in the same row. Changing either column alone
// fails here.
TEST(WorldTable, EachUnlockTravelsInTheRecordFieldOfItsAccountKey) {
    for (const progress::WorldEntry& world : progress::worlds) {
        if (world.serverField.empty()) continue;  // the forest is always open
        EXPECT_EQ(protocol::accountKeyOf(world.serverField), world.unlock.account) << world.name;
    }
    for (const progress::RunnerEntry& runner : progress::runners) {
        // A runner without a record field has nothing to translate, so it is skipped.
        if (runner.serverField.empty()) continue;
        EXPECT_EQ(protocol::accountKeyOf(runner.serverField), runner.unlock.account) << runner.name;
    }
}

TEST(WorldTable, AWorldsLevelFileNamesTheTablesSceneAndMusic) {
    const std::filesystem::path levels = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets" / "levels";
    // Counts the files really read. Missing files are skipped, so a wrong folder would otherwise
    // let the test pass without comparing anything.
    int withLevels = 0;
    for (const progress::WorldEntry& world : progress::worlds) {
        const std::filesystem::path file = levels / world.levelFolder / "world.json";
        if (!std::filesystem::exists(file)) continue;  // a world without its own level yet
        ++withLevels;
        std::ifstream in(file);
        // With exceptions off, malformed JSON gives a discarded value, which is not an object. The
        // next check then reports the file by name instead of the parser throwing.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        ASSERT_TRUE(doc.is_object()) << file;
        // A missing key reads as an empty string, so it fails the comparison unless the table's
        // entry is empty too.
        EXPECT_EQ(doc.value("scene", ""), world.scene) << file;
        EXPECT_EQ(doc.value("music", ""), world.music) << file;
    }
    EXPECT_GE(withLevels, 1) << "the forest has its level";
}

TEST(GameTexts, EveryIdentifierTheGameNamesIsInTheEnglishTable) {
    InProcessGame game;  // reads assets/i18n/en.txt as the runner does
    const platform::ui::TextTable& english = platform::ui::texts(game.engine);
    // This list is kept by hand: a new overlay or toast identifier is checked only once it is
    // added here. World and runner titles are taken from their tables below, so new rows are
    // covered without an edit.
    std::vector<std::string_view> named = {
        game::hub::ad_overlay_text::badge,
        game::hub::ad_overlay_text::secondsCaption,
        game::hub::ad_overlay_text::close,
        game::hub::ad_overlay_text::banner,
        game::hub::ad_overlay_text::rewardedTitle,
        game::hub::ad_overlay_text::interstitialTitle,
        game::hub::rewarded_toast::opening,
        game::hub::rewarded_toast::failedToShow,
        game::hub::rewarded_toast::closedEarly,
    };
    for (const progress::WorldEntry& world : progress::worlds) named.push_back(world.titleText);
    for (const progress::RunnerEntry& runner : progress::runners) named.push_back(runner.titleText);
    for (const std::string_view id : named) {
        ASSERT_FALSE(id.empty());
        const std::string* entry = english.find(id);
        // Stops the test here because the next line dereferences the pointer. An entry that exists
        // but is blank fails separately.
        ASSERT_NE(entry, nullptr) << "no English text for \"" << id << "\"";
        EXPECT_FALSE(entry->empty()) << id;
    }
}

}  // namespace
