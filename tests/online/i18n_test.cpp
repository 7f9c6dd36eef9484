/*
 * Checks how a device's language code and a stored choice turn into a table of translated texts. A
 * scratch folder holds small table files, mapped under the "I18n/" prefix, and an in-memory store
 * holds the choice. LoadLanguage reads both, returns the table or null, and writes the device
 * language's position back to the store. A loaded table is kept until sceneLoaded is called or
 * another language is chosen, so the tests change a file or the store between calls to tell a
 * fresh read from a kept table.
 */
#include "online/i18n.h"

#include <gtest/gtest.h>

#include "support/logged_errors.h"

#include <fstream>

#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "support/scratch_dir.h"

namespace {

using game::online::I18n;
namespace key = progress::key;

// A scratch assets folder with the tables a test gives it.
class Tables {
public:
    Tables() : resources_(dir_.path()) { resources_.mapFolder("I18n/", "i18n", ".txt"); }
    // The folder comes into being with the first write, so an object that is never written to
    // offers no tables. Binary mode keeps a test's \r\n exactly as given.
    void write(const std::string& code, const std::string& text) {
        std::filesystem::create_directories(dir_ / "i18n");
        std::ofstream(dir_ / ("i18n/" + code + ".txt"), std::ios::binary) << text;
    }
    const platform::Resources& resources() const { return resources_; }

private:
    // Declared before resources_, whose constructor takes this folder's path.
    test_support::ScratchDir dir_{"runner-i18n"};
    platform::Resources resources_;
};

class I18nTest : public ::testing::Test {
protected:
    I18nTest() {
        tables.write("en", "play=Play\nISOCode=EN table\n");
        tables.write("de", "play=Spielen\n");
        tables.write("ar", "play=\u0627\u0644\u0639\u0628\n");
        tables.write("fa", "play=\u0628\u0627\u0632\u06CC\n");
    }
    // Loads as well as reads: the same call stores the position that the tests check afterwards.
    std::string playIn(I18n& i18n) {
        const platform::ui::TextTable* table = i18n.LoadLanguage();
        return table != nullptr ? table->get("play") : "<no table>";
    }
    Tables tables;
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
};

TEST(LanguageCodes, ThePlatformsLanguageBecomesTheGamesTwoLetterCode) {
    const struct {
        const char* platform;
        const char* code;
    } cases[] = {
        {"de", "de"}, {"DE", "de"}, {"pt_BR", "pt"}, {"id", "in"}, {"he", "iw"},
        {"zh-Hant", "zh"}, {"fil", "en"}, {"", "en"}, {"C", "en"},
    };
    // A region or script after the separator is dropped, so pt_BR gives pt, but fil is not cut to
    // fi: it falls back to en.
    for (const auto& c : cases) EXPECT_EQ(game::online::languageCodeOf(c.platform), c.code) << c.platform;
}

TEST_F(I18nTest, TheDevicesLanguageDecidesUntilOneIsChosenAndTheLangIsItsPosition) {
    const struct {
        const char* device;
        int chosen;
        const char* shows;
        int theLang;
    } cases[] = {
        {"de", 0, "Spielen", 2},  // German device: German texts, position 2
        {"ja", 0, "Play", 0},     // not one of the 17: English
        {"fa", 0, "Play", 0},     // Persian and Hindi only by choosing them
        {"hi", 0, "Play", 0},
        {"de", 16, "\u0628\u0627\u0632\u06CC", 2},  // Persian chosen on a German device
        {"de", 1, "Play", 2},                       // English chosen
        {"nl", 0, "Play", 3},                       // Dutch has no table here: English
        {"de", 18, "Spielen", 2},                   // a stored choice out of range counts as none
    };
    for (const auto& c : cases) {
        // The choice counts from 1, with 0 for none: 16 picks Persian, while theLang stays 2, the
        // position of the German device.
        store->setInt(key::chossenLang, c.chosen);
        I18n i18n(*store, tables.resources(), c.device);
        EXPECT_EQ(playIn(i18n), c.shows) << c.device << " chosen " << c.chosen;
        EXPECT_EQ(store->getInt(key::theLang), c.theLang) << c.device;
    }
}

TEST_F(I18nTest, TheTableIsReadOncePerLanguageAndSceneLoad) {
    I18n i18n(*store, tables.resources(), "de");
    const platform::ui::TextTable* first = i18n.LoadLanguage();
    tables.write("de", "play=Los\n");
    EXPECT_EQ(i18n.LoadLanguage(), first);  // the second text of the scene: no new read
    EXPECT_EQ(first->get("play"), "Spielen");

    // A wrong value, planted so that the rewrite shows even though the table itself is kept.
    store->setInt(key::theLang, 9);
    i18n.LoadLanguage();
    EXPECT_EQ(store->getInt(key::theLang), 2);  // still rewritten at every load

    i18n.sceneLoaded();
    EXPECT_EQ(playIn(i18n), "Los");
    store->setInt(key::chossenLang, 2);  // Arabic chosen: another table at once
    EXPECT_EQ(playIn(i18n), "\u0627\u0644\u0639\u0628");
}

TEST_F(I18nTest, ARepeatedIdentifierKeepsTheEntriesBeforeIt) {
    // Reading stops at the second "a", so "later" is missing, while "play" comes out without its
    // \r.
    tables.write("de", "a=1\r\nplay=Spielen\r\na=2\r\nlater=x\r\n");
    I18n i18n(*store, tables.resources(), "de");
    const test_support::ExpectLoggedError expect("identifier \"a\" is given twice");
    const platform::ui::TextTable* table = i18n.LoadLanguage();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->get("play"), "Spielen");
    EXPECT_FALSE(table->contains("later"));
}

TEST(I18nWithoutTables, NoEnglishTableMeansNoTable) {
    Tables none;
    auto store = platform::PrefsStore::inMemory();
    I18n i18n(*store, none.resources(), "de");
    const test_support::ExpectLoggedError expect("File not found for I18n: Assets/Resources/I18n/de.txt");
    EXPECT_EQ(i18n.LoadLanguage(), nullptr);
    EXPECT_EQ(i18n.GetLanguage(), "de");
}

}  // namespace
