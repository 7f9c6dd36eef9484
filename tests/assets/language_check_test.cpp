// The language check (tools/language_check): its measure of a text in its
// box, its glyph and identifier checks, and a whole run over a copy of the
// game's files with a few faults put in, which it must name one by one. The
// game's own files are checked by the `language_check` test itself.

#include "language_check.h"
#include "art_files.h"
#include "online/i18n_text_translator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/screen_file.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/text_bidi.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_table.h"
#include "progress/keys.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using language_check::FindingKind;

// One row of the fit test: a text, the box it is laid into, its font size limits and whether its
// letters are expected to stick out of that box. `minSize` is the smallest size the text may
// shrink to, and the rows use 0 for a text that keeps its size.
struct BoxCase {
    const char* what;
    const char* content;
    platform::Vec2 box;
    int size, minSize;
    bool wrap;
    bool overflows;
};

// Neighbouring rows change as little as possible, so a failure points at one rule. The long name
// keeps its 240 by 68 box throughout: at a fixed 40 it overflows, with a floor of 24 it fits, and
// with a floor of 36 it overflows again, so the size that fits lies below 36. The last row fails
// by height alone, with letters of size 40 in a box 20 high.
const BoxCase boxCases[] = {
    {"a short word", "Play", {400.0f, 100.0f}, 40, 0, false, false},
    {"a long name that may not shrink", "Streifenhörnchen", {240.0f, 68.0f}, 40, 0, false, true},
    {"the same name shrinking", "Streifenhörnchen", {240.0f, 68.0f}, 40, 24, false, false},
    {"a name too long even at its smallest", "Streifenhörnchen", {240.0f, 68.0f}, 40, 36, false, true},
    {"a sentence wrapped onto lines", "Go on from here for 5 diamonds", {300.0f, 200.0f}, 40, 0, true, false},
    {"wrapped lines taller than the box", "Go on from here for 5 diamonds", {300.0f, 60.0f}, 40, 36, true, true},
    {"letters taller than a flat box", "PAUSED", {400.0f, 20.0f}, 40, 0, false, true},
};

TEST(LanguageCheck, MeasuresWhereATextsLettersFallInItsBox) {
    ui::FontLibrary fonts;
    platform::Engine engine(platform::Engine::Settings{.headless = true, .seed = 1});
    engine.scenes().add("box", [](platform::Scene&) {});
    // The scene's builder is empty. Loading it gives `active()` a scene, which the loop below
    // needs for its objects.
    engine.scenes().load("box");
    for (const BoxCase& c : boxCases) {
        ui::Text& text = engine.scenes().active()->createObject(c.what).addComponent<ui::Text>();
        text.setText(c.content);
        text.setFont("NotoSans-Bold");
        text.setFontSize(c.size);
        text.minFontSize = c.minSize;
        text.wrap = c.wrap;
        text.alignment = ui::TextAnchor::middleCenter;
        // The box is passed in beside the text, so the row's numbers decide the outcome and the
        // object needs no rectangle of its own.
        const std::optional<language_check::Fit> fit = language_check::fitInBox(fonts, text, c.box);
        // This has to be fatal: the lines below read through the optional.
        ASSERT_TRUE(fit) << c.what;
        EXPECT_EQ(fit->overflows(), c.overflows) << c.what << ": " << language_check::describeFit(*fit, text);
        EXPECT_LE(fit->fontSize, c.size) << c.what;
        // For the rows with a floor of 0 this bound says little; it matters for the rows that
        // allow shrinking, where the size must stop at 24 or 36.
        EXPECT_GE(fit->fontSize, c.minSize) << c.what;
    }
}

TEST(LanguageCheck, NamesTheCharactersNoFontDraws) {
    ui::FontLibrary fonts;
    // Every script of the 17 tables has a face; Tibetan has none here.
    EXPECT_TRUE(language_check::missingGlyphs(
                    fonts, "Läufer язык भाषा العب ﻥﺎﺑﺯ راه‌راه", "NotoSans-Bold")
                    .empty());
    // The letter stands twice in the text but is expected once, and the Latin letters before it
    // are not listed. The result is a list of distinct characters written as code points.
    EXPECT_EQ(language_check::missingGlyphs(fonts, "Play \u0F40\u0F40", "NotoSans-Bold"),
              std::vector<std::string>{"U+0F40"});
}

// The two tables share "title", lack "play" on one side and "stale" on the other. That gives one
// gap in each direction, while the differing words under "title" count as none.
TEST(LanguageCheck, ComparesATablesIdentifiersWithEnglish) {
    ui::TextTable english, table;
    english.set("title", "Runner");
    english.set("play", "Play");
    table.set("title", "Läufer");
    table.set("stale", "Alt");
    // The whole list is compared, so the order is part of the expectation: what the table lacks
    // comes before what English does not know.
    EXPECT_EQ(language_check::identifierGaps(english, table),
              (std::vector<std::string>{"no \"play\"", "\"stale\" is not in en.txt"}));
    EXPECT_TRUE(language_check::identifierGaps(english, english).empty());
}

TEST(LanguageCheck, TellsATranslatedTextFromANumber) {
    ui::TextTable table;
    table.set("continue.offer", "Go on from here for {price} diamonds");
    table.set("results.continuePrice", "{price}");
    table.set("pause.title", "PAUSED");
    // The "5" stands where the table has "{price}", so the text is recognised although it is not
    // equal to the entry.
    EXPECT_EQ(language_check::translatedFrom(table, "Go on from here for 5 diamonds"), "continue.offer");
    EXPECT_EQ(language_check::translatedFrom(table, "PAUSED"), "pause.title");
    EXPECT_EQ(language_check::translatedFrom(table, "5"), std::nullopt);  // "{price}" alone has no words
    // The beginning of an entry is not enough; the rest of "continue.offer" has to be there too.
    EXPECT_EQ(language_check::translatedFrom(table, "Go on"), std::nullopt);
}

// The distance "2م" written as one text: the number is read first, from the
// right, so the unit stands left of it on the screen.
TEST(LanguageCheck, ANumberBeforeAnArabicUnitShowsTheUnitOnItsLeft) {
    ui::FontLibrary fonts;
    // The string is in reading order, digit first and letter second. The expectations below are
    // about the order on the screen.
    const ui::TextLayout layout = ui::layoutText(fonts, "2\u0645", ui::TextStyle{.font = "NotoSans-Bold"});
    // Both counts are fatal checks because the lines after them index into the line and its runs.
    ASSERT_EQ(layout.lines.size(), 1U);
    ASSERT_EQ(layout.lines[0].runs.size(), 2U);
    // A digit has no strong direction in the Unicode bidirectional algorithm, so the Arabic
    // letter, the first strong character, sets the direction of the line.
    EXPECT_EQ(layout.lines[0].direction, ui::TextDirection::rightToLeft);
    // Runs are listed from left to right as drawn, so the letter comes first here although it is
    // second in the string.
    EXPECT_EQ(layout.lines[0].runs[0].utf8, "\u0645");
    EXPECT_EQ(layout.lines[0].runs[1].utf8, "2");
}

// The Arabic face reaches a screen file's texts; "ISOCode" and the other languages keep the style's.
TEST(LanguageCheck, AScreenFilesTextsTakeTheArabicFaceOnlyInArabic) {
    // Neither text names a style, so both start from the default one and a difference in face must
    // come from the language choice or the identifier.
    const std::string file = R"({ "version": 1, "objects": [
        { "name": "title", "text": { "id": "title" } },
        { "name": "code", "text": { "id": "ISOCode" } } ] })";
    // The same table serves all the cases. Changing the language changes a number in the store and
    // not the words, which shows that the face follows the stored choice.
    ui::TextTable texts;
    texts.set("title", "\u0639\u062F\u0627\u0621");
    texts.set("ISOCode", "AR");
    // `chosen` is the number stored as the player's language, and `titleFont` the face the title
    // must then have. The face of "code" is the same in all cases, so it has no field.
    struct Case {
        int chosen;
        const char* titleFont;
    };
    for (const Case c : {Case{2, "NotoSansArabic-Bold"}, Case{16, "NotoSans-Bold"}, Case{17, "NotoSans-Bold"}}) {
        // A new store for each case keeps one choice from reaching the next. It is declared before
        // the context and the engine, so it outlives both, which matters because `screenTextFonts`
        // is handed a plain pointer to it.
        const std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
        store->setInt(progress::key::chossenLang, c.chosen);
        platform::scene_file::ComponentRegistry registry;
        platform::scene_file::registerEngineComponents(registry);
        platform::scene_file::BuildContext context;
        context.texts = &texts;
        context.translatedText = game::online::screenTextFonts(store.get());
        platform::scene_file::LoadError error;
        const auto screen = platform::scene_file::parseScreen("fonts.json", file, registry, context, error);
        ASSERT_TRUE(screen) << error.text();
        platform::Engine engine(platform::Engine::Settings{.headless = true, .seed = 1});
        // The builder captures by reference and uses `screen`, `context` and `error`, so the scene
        // has to be loaded while they are in scope. Two objects are expected, one for each entry
        // of the file.
        engine.scenes().add("screen", [&](platform::Scene& scene) {
            ASSERT_EQ(platform::scene_file::buildScreen(scene, *screen, nullptr, context, error).size(), 2U);
        });
        engine.scenes().load("screen");
        EXPECT_EQ(engine.find("title")->getComponent<ui::Text>()->font(), c.titleFont) << c.chosen;
        EXPECT_EQ(engine.find("code")->getComponent<ui::Text>()->font(), "NotoSans-Bold") << c.chosen;
        engine.shutdown();
    }
}

// A copy of the game's files: every folder linked, the tables and the screens'
// folder copied so that a test can change them.
class CheckedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path real = art_test::assetsDir();
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            const fs::path name = entry.path().filename();
            // These two folders are the ones the tests write to. Writing through a link would
            // change the game's real files, so a test that alters another folder needs that folder
            // added here.
            if (name == "i18n" || name == "scenes")
                fs::copy(entry.path(), dir / name.string(), fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), dir / name.string());
        }
    }
    // Rewrites one table of the copy line by line. An empty `text` removes the entry, and an
    // identifier that has no line leaves the table's entries as they were, since nothing is
    // appended.
    void replaceEntry(const std::string& code, const std::string& id, const std::string& text) {
        const fs::path table = dir / "i18n" / (code + ".txt");
        std::ifstream in(table);
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            // The "=" belongs to the comparison: without it, "pause.title" would also match a
            // longer identifier that begins the same way.
            if (line.starts_with(id + "=")) {
                if (text.empty()) continue;
                line = id + "=" + text;
            }
            out << line << '\n';
        }
        // The whole table is held in `out` by now, so the file can be closed and then opened again
        // for writing, which empties it first.
        in.close();
        std::ofstream(table) << out.str();
    }
    std::vector<language_check::Finding> check() {
        language_check::Options options;
        options.assets = dir.path();
        // Tables of other languages are left out of the run, so a test has to put its faults into
        // one of these three.
        options.languages = {"en", "es", "de"};
        return language_check::check(options).findings;
    }

    // GoogleTest constructs a new fixture for each test and calls `SetUp` after that, so the
    // folder is there to be filled and every test starts from freshly copied tables.
    test_support::ScratchDir dir{"runner-language-check"};
};

TEST_F(CheckedCopy, TheGamesFilesInThreeLanguagesShowNothing) {
    // This is the baseline for the next test: with an unchanged copy giving an empty list, the
    // findings there come from the faults it puts in.
    EXPECT_EQ(check(), std::vector<language_check::Finding>{});
}

TEST_F(CheckedCopy, NamesEachFaultWithItsLanguageAndPlace) {
    // Three faults of different kinds go into two languages: a text too long for its button, a
    // removed entry, and the Tibetan letter that no font here draws.
    replaceEntry("es", "results.moreGames", "MUCHÍSIMOS JUEGOS MÁS PARA TI");
    replaceEntry("de", "pause.title", "");
    replaceEntry("de", "results.worlds", "WELTEN \u0F40");
    // A screen no scene builds yet, with a text too long for its box.
    fs::create_directories(dir / "scenes/later");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the check reads it.
    std::ofstream(dir / "scenes/later/banner.json") << R"({ "version": 1, "objects": [
        { "name": "banner", "rect": { "size": [120, 60] },
          "text": { "id": "continue.offer", "style": "caption" } } ] })";

    const std::vector<language_check::Finding> found = check();
    // Looks for a finding by kind, language and a piece of its description. The fragments below
    // therefore depend on the wording of `describe`, and a change there can fail this test.
    const auto has = [&](FindingKind kind, const std::string& language, const std::string& fragment) {
        return std::any_of(found.begin(), found.end(), [&](const language_check::Finding& f) {
            return f.kind == kind && f.language == language && describe(f).find(fragment) != std::string::npos;
        });
    };
    // All the findings as one text, added to the messages so that a failed expectation shows what
    // was found instead.
    std::string list;
    for (const language_check::Finding& f : found) list += describe(f) + "\n";
    EXPECT_TRUE(has(FindingKind::overflow, "es", "gameOverPanel/moreGamesButton")) << list;
    EXPECT_TRUE(has(FindingKind::missingIdentifier, "de", "no \"pause.title\"")) << list;
    EXPECT_TRUE(has(FindingKind::missingGlyph, "de", "U+0F40")) << list;
    // One screen file must give a separate finding for each language, because the words and so
    // their width differ between the tables.
    for (const char* language : {"en", "es", "de"})
        EXPECT_TRUE(has(FindingKind::overflow, language, "scenes/later/banner.json")) << language << "\n" << list;
    // Nothing else: the English results and the Spanish pause panel still fit.
    EXPECT_FALSE(has(FindingKind::overflow, "en", "moreGamesButton")) << list;
}

}  // namespace
