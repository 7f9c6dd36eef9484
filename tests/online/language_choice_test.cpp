// The translated texts and the language dropdown on a small real "main" scene:
// a headless engine, an in-memory store and tables in a scratch folder.

#include <gtest/gtest.h>

#include <fstream>

#include "online/i18n.h"
#include "online/i18n_text_translator.h"
#include "online/language_dropdown.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "progress/keys.h"
#include "support/scratch_dir.h"

namespace {

namespace key = progress::key;
using game::online::I18n;

// The order matters: SetUp registers how "main" is built, and openMain then provides the I18n and
// loads the scene. A later choice can make the game load it again, which runs build a second time.
class LanguageChoice : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "i18n");
        std::ofstream(dir / "i18n/en.txt") << "title=Runner\n";
        std::ofstream(dir / "i18n/de.txt") << "title=Läufer\n";
        std::ofstream(dir / "i18n/ar.txt") << "title=\u0639\u062F\u0627\u0621\nISOCode=AR\n";
        resources.mapFolder("I18n/", "i18n", ".txt");
        engine.provide<platform::PrefsStore>(store.get());
        engine.scenes().add("main", [this](platform::Scene& scene) { build(scene); });
    }
    void TearDown() override { engine.shutdown(); }

    void openMain(const std::string& device) {
        i18n.emplace(*store, resources, device);
        engine.provide<I18n>(&*i18n);
        engine.scenes().load("main");
        engine.runFrame();
    }
    void build(platform::Scene& scene) {
        // Counts the scene's loads, so that a test can tell a reload from a text changed in place.
        ++builds;
        // "title" is in all three tables, "ISOCode" only in the Arabic one and "notInTheTable" in
        // none, which gives the different outcomes the tests look for.
        for (const char* id : {"title", "ISOCode", "notInTheTable"}) {
            platform::GameObject& object = scene.createObject(std::string(id) + "Text");
            object.addComponent<platform::ui::Text>().setText("scene text");
            object.addComponent<game::online::I18nTextTranslator>().TextId = id;
        }
        platform::GameObject& chooser = scene.createObject("languageDropdown");
        auto& list = chooser.addComponent<platform::ui::Dropdown>();
        // The options follow the order of languages, so an option's position is also its
        // language's position.
        for (const auto& language : game::online::languages) list.addOption({std::string(language.name), {}});
        auto& label = scene.createObject("dropValue").addComponent<platform::ui::Text>();
        auto& language = chooser.addComponent<game::online::dropdown>();
        language.languageDropdown = list;
        language.dropValue = label;
        // The captured reference holds as long as the listener needs it, because the list and the
        // component sit on the same object.
        list.onValueChanged.addListener([&language](int p) { language.HandleInputData(p); });
    }
    platform::ui::Text& text(const std::string& name) {
        return *engine.find(name)->getComponent<platform::ui::Text>();
    }
    // Runs a frame after the new value, so that a reload it asks for has happened before the test
    // looks.
    void choose(int position) {
        engine.find("languageDropdown")->getComponent<platform::ui::Dropdown>()->setValue(position);
        engine.runFrame();
    }

    test_support::ScratchDir dir{"runner-language"};
    platform::Resources resources{dir.path()};
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    std::optional<I18n> i18n;
    // Declared after the store and the I18n, which it is given as plain pointers, so it is
    // destroyed before them.
    platform::Engine engine{platform::Engine::Settings{.headless = true, .seed = 1}};
    int builds = 0;
};

TEST_F(LanguageChoice, AGermanDeviceShowsGermanAndTheDropdownStoresItWithoutAReload) {
    openMain("de");
    EXPECT_EQ(text("titleText").text(), "Läufer");
    EXPECT_EQ(text("ISOCodeText").text(), "de");  // the table has no "ISOCode": the device's code
    // An identifier that the table lacks leaves the text as the scene made it.
    EXPECT_EQ(text("notInTheTableText").text(), "scene text");
    EXPECT_EQ(store->getInt(key::theLang), 2);
    // The dropdown moved to position 2 and stored that plus one, since 0 means no choice. No
    // reload follows, as the page already shows German.
    EXPECT_EQ(store->getInt(key::chossenLang), 3);
    EXPECT_EQ(text("dropValue").text(), "Sprache");
    EXPECT_EQ(builds, 1);
}

TEST_F(LanguageChoice, AJapaneseDeviceShowsEnglishAndLeavesTheDropdownWhereItIs) {
    openMain("ja");
    EXPECT_EQ(text("titleText").text(), "Runner");
    EXPECT_EQ(store->getInt(key::theLang), 0);
    EXPECT_EQ(store->getInt(key::chossenLang), 0);  // position 0 already: no change reported
}

TEST_F(LanguageChoice, ChoosingArabicReloadsTheMainPageInTheArabicFontExceptTheIsoCode) {
    openMain("de");
    // Kept as a copy from before the choice, because the reload builds new text objects.
    const std::string sceneFont = text("ISOCodeText").font();
    choose(1);
    EXPECT_EQ(store->getInt(key::chossenLang), 2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(text("titleText").text(), "\u0639\u062F\u0627\u0621");
    EXPECT_EQ(text("titleText").font(), "NotoSansArabic-Regular");
    EXPECT_EQ(text("ISOCodeText").text(), "AR");  // the table's own "ISOCode" entry
    EXPECT_EQ(text("ISOCodeText").font(), sceneFont);
}

TEST_F(LanguageChoice, APositionOutsideTheListChangesNothing) {
    openMain("ja");
    // Valid positions run from 0 to 16, so 17 is the first one outside. The component is called
    // directly, past the dropdown and its own list of options.
    engine.find("languageDropdown")->getComponent<game::online::dropdown>()->HandleInputData(17);
    engine.runFrame();
    EXPECT_EQ(store->getInt(key::chossenLang), 0);
    EXPECT_EQ(builds, 1);
}

}  // namespace
