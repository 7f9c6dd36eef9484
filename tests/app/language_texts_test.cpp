// The game's text service in the player's language: the device's or the chosen
// table's entries, English beneath a table that lacks one, and a choice that
// shows from the next scene on.

#include "assembly/language_texts.h"
#include "assembly/runner_engine.h"

#include "platform/core/engine.h"
#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text_table.h"
#include "progress/keys.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include "support/logged_errors.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace key = progress::key;

// The game's real tables, so the tests that use them depend on the wording in those files.
fs::path gameAssets() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }

// One start of the game: the language the device reports, the player's choice, and the title that
// must result. A choice wins over the device.
struct LanguageCase {
    const char* device;
    int chosen;  // "chossenLang"; 0: none
    const char* shown;  // results.title as the service gives it
};

TEST(LanguageTexts, TheServiceSpeaksTheDevicesOrTheChosenLanguage) {
    const LanguageCase cases[] = {
        {"de", 0, "SPIEL VORBEI"},
        {"ja", 0, "GAME OVER"},             // not one of the game's languages
        {"hi", 0, "GAME OVER"},             // Hindi only by choosing it
        {"de", 2, "\u0627\u0646\u062A\u0647\u062A \u0627\u0644\u0644\u0639\u0628\u0629"},  // Arabic chosen
        {"en", 17, "खेल खत्म"},            // Hindi chosen
        {"ru_RU", 0, "ИГРА ОКОНЧЕНА"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " chosen " + std::to_string(c.chosen));
        // A new store for each case, so that no choice carries over into the next. The engine gets
        // a bare pointer to it, so the store is declared first and outlives it.
        auto store = platform::PrefsStore::inMemory();
        // For "none" the key is left unset instead of being written as 0, which is the state of a
        // player who has not chosen.
        if (c.chosen != 0) store->setInt(key::chossenLang, c.chosen);
        game::assembly::RunnerEngine runner(
            {.seed = 7, .assets = gameAssets(), .sounds = false, .language = c.device, .store = store.get()});
        EXPECT_EQ(platform::ui::texts(runner.engine()).get("results.title"), c.shown);
    }
}

TEST(LanguageTexts, AChoiceShowsAtTheNextSceneAndTheLanguageIsReadOncePerScene) {
    auto store = platform::PrefsStore::inMemory();
    game::assembly::RunnerEngine runner({.seed = 7, .assets = gameAssets(), .sounds = false, .language = "de", .store = store.get()});
    platform::Engine& engine = runner.engine();
    // Empty scenes are enough, since it is the change of scene that matters here.
    engine.scenes().add("a", [](platform::Scene&) {});
    engine.scenes().add("b", [](platform::Scene&) {});
    engine.scenes().load("a");
    engine.runFrame();
    EXPECT_EQ(platform::ui::texts(engine).get("pause.title"), "PAUSE");
    // A German device stores 2 here, while 2 under chossenLang means Arabic in the test above. The
    // two keys do not share a numbering.
    EXPECT_EQ(store->getInt(key::theLang), 2);

    store->setInt(key::chossenLang, 14);  // Russian
    // The store already holds the new choice, but the texts were filled when the scene began and
    // are not read again for each lookup.
    EXPECT_EQ(platform::ui::texts(engine).get("pause.title"), "PAUSE");  // this scene keeps its language
    engine.scenes().load("b");
    engine.runFrame();
    EXPECT_EQ(platform::ui::texts(engine).get("pause.title"), "ПАУЗА");
    // The choice leaves this key alone: it still holds the device's 2 and not 14.
    EXPECT_EQ(store->getInt(key::theLang), 2);
}

// Small tables written by the test itself, in a scratch folder, so each case decides which
// languages and entries exist.
class LanguageTextsTables : public ::testing::Test {
protected:
    // Maps a name such as "I18n/de" to i18n/de.txt in the scratch folder. The folder is declared
    // before the resources because they are built from its path.
    LanguageTextsTables() : resources(dir.path()) { resources.mapFolder("I18n/", "i18n", ".txt"); }
    void write(const std::string& code, const std::string& text) {
        fs::create_directories(dir / "i18n");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when write returns. Binary mode keeps the newlines as given.
        std::ofstream(dir / ("i18n/" + code + ".txt"), std::ios::binary) << text;
    }
    test_support::ScratchDir dir{"runner-language-texts"};
    platform::Resources resources;
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    platform::ui::TextTable texts;
};

TEST_F(LanguageTextsTables, AnEntryTheLanguageLacksShowsInEnglishNotAsItsIdentifier) {
    write("en", "play=Play\nresults.best=BEST\n");
    write("de", "play=Spielen\n");
    game::assembly::LanguageTexts language(*store, resources, "de", texts);
    // Fills the `texts` passed in above, which the test then reads directly.
    language.refresh();
    EXPECT_EQ(texts.get("play"), "Spielen");
    // The German table was found, so the fallback works for each entry and not just for a whole
    // missing table.
    EXPECT_EQ(texts.get("results.best"), "BEST");
}

TEST_F(LanguageTextsTables, NoTableAtAllKeepsWhatTheServiceHeld) {
    // Set before the refresh, to see that a refresh which finds neither German nor English does
    // not empty the service.
    texts.set("play", "Play");
    game::assembly::LanguageTexts language(*store, resources, "de", texts);
    // The message names the German table, the one asked for, and not the English one behind it. It
    // must be expected before refresh() runs.
    const test_support::ExpectLoggedError expect("File not found for I18n: Assets/Resources/I18n/de.txt");
    language.refresh();
    EXPECT_EQ(texts.get("play"), "Play");
}

TEST_F(LanguageTextsTables, AMissingLanguageTableGivesEnglish) {
    write("en", "play=Play\n");
    game::assembly::LanguageTexts language(*store, resources, "fr", texts);
    language.refresh();
    EXPECT_EQ(texts.get("play"), "Play");
}

}  // namespace
