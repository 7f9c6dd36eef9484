// Every language of the game picks a font that really draws its characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_utf8.h"
#include "support/logged_errors.h"

namespace platform::ui {
namespace {

// GoogleTest builds a new fixture for each test, so a style changed in one test does not carry
// over to the next.
class TextFontTest : public ::testing::Test {
protected:
    FontLibrary fonts;
    TextStyle style;
};

struct ScriptCase {
    std::string text;
    Script script;
    // The hyphen in "NotoSans-" matters: without it the prefix would also accept "NotoSansArabic"
    // and "NotoSansDevanagari".
    std::string fontPrefix;  // the family the run must be drawn with
};

TEST_F(TextFontTest, EachScriptIsDrawnByAFontThatHasItsGlyphs) {
    // Without usable fonts every check below would fail for the same reason, so the test stops
    // here.
    ASSERT_TRUE(fonts.ready());
    const std::vector<ScriptCase> cases{
        {"language", Script::latin, "NotoSans-"},
        {"j\xC4\x99zyk", Script::latin, "NotoSans-"},                                    // język
        {"\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA", Script::cyrillic, "NotoSans-"},             // язык
        {"\xD0\xBC\xD0\xBE\xD0\xB2\xD0\xB0", Script::cyrillic, "NotoSans-"},             // мова
        {"\xCE\xB3\xCE\xBB\xCF\x8E\xCF\x83\xCF\x83\xCE\xB1", Script::greek, "NotoSans-"}, // γλώσσα
        {"\xD8\xA7\xD9\x84\xD9\x84\xD8\xBA\xD8\xA9", Script::arabic, "NotoSansArabic"},  // اللغة
        {"\xD8\xB2\xD8\xA8\xD8\xA7\xD9\x86", Script::arabic, "NotoSansArabic"},          // زبان
        {"\xEF\xBA\x94\xEF\xBB\x90\xEF\xBB\xA0\xEF\xBB\x9F\xEF\xBA\x8D", Script::arabicVisual, "NotoSansArabic"},
        {"\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE", Script::devanagari, "NotoSansDevanagari"},  // भाषा
    };
    for (const ScriptCase& item : cases) {
        const TextLayout layout = layoutText(fonts, item.text, style);
        ASSERT_EQ(layout.lines.size(), 1U) << item.text;
        const TextLine& line = layout.lines.front();
        // Each text is in a single script, so it must come out as one run; a split would mean that
        // one of its characters was given another script or font.
        ASSERT_EQ(line.runs.size(), 1U) << item.text;
        const TextRun& run = line.runs.front();
        EXPECT_EQ(run.script, item.script) << item.text;
        // rfind with position 0 can match only at the start, so it returns 0 exactly when the name
        // begins with the prefix.
        EXPECT_EQ(run.fontName.rfind(item.fontPrefix, 0), 0U) << item.text << " drawn with " << run.fontName;
        // The right family is not enough: each character is looked up in the font its run really
        // holds, where 0 means that the glyph is absent.
        for (const char32_t c : decodeUtf8(item.text)) {
            EXPECT_NE(TTF_GlyphIsProvided32(run.font, c), 0) << item.text << " lacks " << static_cast<unsigned>(c);
        }
        EXPECT_GT(line.width, 0) << item.text;
    }
}

TEST_F(TextFontTest, MixedLineUsesOneFontPerScriptAndNoBoxes) {
    // "Score: 120 очков, اللغة भाषा"
    const std::string text =
        "Score: 120 \xD0\xBE\xD1\x87\xD0\xBA\xD0\xBE\xD0\xB2, \xD8\xA7\xD9\x84\xD9\x84\xD8\xBA\xD8\xA9 "
        "\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE";
    const TextLayout layout = layoutText(fonts, text, style);
    ASSERT_EQ(layout.lines.size(), 1U);
    std::vector<std::string> families;
    std::size_t drawn = 0;
    for (const TextRun& run : layout.lines.front().runs) {
        for (const char32_t c : run.codePoints) {
            EXPECT_NE(TTF_GlyphIsProvided32(run.font, c), 0) << "U+" << std::hex << static_cast<unsigned>(c)
                                                             << " in " << run.fontName;
        }
        // The count is compared with the decoded text below, so a character dropped from the runs
        // or put in twice shows up even when each drawn one has its glyph.
        drawn += run.codePoints.size();
        families.push_back(run.fontName);
    }
    EXPECT_EQ(drawn, decodeUtf8(text).size());
    // Only the presence of a font is checked, not its place, as the runs are stored in display
    // order and neutral characters may split them further.
    const auto uses = [&families](const std::string& name) {
        return std::find(families.begin(), families.end(), name) != families.end();
    };
    EXPECT_TRUE(uses("NotoSans-Regular"));
    EXPECT_TRUE(uses("NotoSansArabic-Regular"));
    EXPECT_TRUE(uses("NotoSansDevanagari-Regular"));
}

TEST_F(TextFontTest, ArabicSentenceShowsItsWordsRightToLeft) {
    // "لعب 25" (play 25): the number stands left of the word on screen.
    const TextLayout layout = layoutText(fonts, "\xD9\x84\xD8\xB9\xD8\xA8 25", style);
    ASSERT_EQ(layout.lines.size(), 1U);
    const TextLine& line = layout.lines.front();
    EXPECT_EQ(line.direction, TextDirection::rightToLeft);
    // At least two, because the space may be a run of its own or belong to the word's run; either
    // way the number comes first and the word last.
    ASSERT_GE(line.runs.size(), 2U);
    EXPECT_EQ(line.runs.front().codePoints, U"25");
    // Runs are ordered as seen from left to right, but the characters inside a run keep their
    // reading order. The odd level is what marks the run as right-to-left.
    EXPECT_EQ(line.runs.back().codePoints.front(), U'\u0644');  // the word, still in logical order
    EXPECT_EQ(line.runs.back().level % 2, 1);
}

TEST_F(TextFontTest, InvisibleMarksAreNotDrawnButJoinersAre) {
    // The capture has to exist before the layout is made, or a report about a character without a
    // font would be missed.
    log::Capture capture;
    // BOM + "می‌خواهم" (with a zero-width non-joiner) + a right-to-left mark.
    const std::string text = "\xEF\xBB\xBF\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85\xE2\x80\x8F";
    const TextLayout layout = layoutText(fonts, text, style);
    ASSERT_EQ(layout.lines.size(), 1U);
    std::u32string drawn;
    // The runs are joined in display order, which is enough to search for single characters but
    // not to compare with the source text.
    for (const TextRun& run : layout.lines.front().runs) drawn += run.codePoints;
    EXPECT_EQ(drawn.find(U'\uFEFF'), std::u32string::npos);
    EXPECT_EQ(drawn.find(U'\u200F'), std::u32string::npos);
    EXPECT_NE(drawn.find(U'\u200C'), std::u32string::npos);
    EXPECT_FALSE(capture.contains("no font draws"));
}

TEST_F(TextFontTest, BoldTextsUseTheBoldFacesOfEveryScript) {
    // The style names only the Latin bold face; the Arabic run needs another font, and that one
    // must be bold too.
    style.font = "NotoSans-Bold";
    const TextLayout layout = layoutText(fonts, "Go \xD8\xA7\xD9\x84\xD9\x84\xD8\xBA\xD8\xA9", style);
    ASSERT_EQ(layout.lines.size(), 1U);
    for (const TextRun& run : layout.lines.front().runs) {
        EXPECT_NE(run.fontName.find("Bold"), std::string::npos) << run.fontName;
    }
}

TEST_F(TextFontTest, MissingFontIsReportedOnceAndTheChainTakesOver) {
    const test_support::ExpectLoggedError expect("font \"NoSuchFont-Regular\" not found");
    log::Capture capture;
    log::setStderrEnabled(false);
    style.font = "NoSuchFont-Regular";
    const TextLayout first = layoutText(fonts, "Hello", style);
    // The second layout asks for the same absent font again, so a report made on each use would be
    // counted twice below.
    const TextLayout second = layoutText(fonts, "Hello again", style);
    log::setStderrEnabled(true);
    ASSERT_EQ(first.lines.size(), 1U);
    EXPECT_EQ(first.lines.front().runs.front().fontName, "NotoSans-Regular");
    // Both texts fall back to the same font and size, so the longer one has to be wider.
    EXPECT_GT(second.width, first.width);
    std::size_t reports = 0;
    for (const std::string& line : capture.lines()) {
        if (line.find("NoSuchFont-Regular") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1U);
}

TEST_F(TextFontTest, FontNamesCannotReachOutsideTheFontFolders) {
    EXPECT_FALSE(fonts.locate("../../etc/passwd").has_value());
    EXPECT_FALSE(fonts.locate("/etc/passwd").has_value());
    EXPECT_FALSE(fonts.locate("").has_value());
    // A name that does exist shows that the refusals above are not just a library that finds
    // nothing.
    EXPECT_TRUE(fonts.locate("NotoSans-Regular").has_value());
}

TEST_F(TextFontTest, FontsOutsideTheListedFoldersAreFoundBelowTheSystemFolder) {
    // Only the list of folders is replaced here. The second argument keeps its default, and the
    // search below that folder has to find the font.
    FontLibrary elsewhere(std::vector<std::filesystem::path>{"/nonexistent-font-folder"});
    const FontLibrary::Choice choice = elsewhere.pick(U'a', Script::latin, "NotoSans-Regular", 20);
    ASSERT_NE(choice.font, nullptr);
    EXPECT_EQ(choice.name, "NotoSans-Regular");
    EXPECT_TRUE(choice.providesGlyph);
}

TEST_F(TextFontTest, NoFontsAtAllGivesEmptyTextsAndOneErrorNotACrash) {
    const test_support::ExpectLoggedError expect("not found; using the next font");
    const test_support::ExpectLoggedError expectToo("no font could be opened at all");
    log::Capture capture;
    log::setStderrEnabled(false);
    // Here the second argument points nowhere as well, so both ways of finding a font fail. Two
    // errors are expected: one for the named font and one for having none at all.
    FontLibrary none(std::vector<std::filesystem::path>{"/nonexistent-font-folder"}, "/nonexistent-font-root");
    const TextLayout layout = layoutText(none, "Hello \xD0\xBC\xD0\xB8\xD1\x80", style);
    // An empty layout gives a null surface, so code that draws the result has to allow for null.
    const SurfacePtr surface = renderTextLayout(layout, SDL_Color{255, 255, 255, 255}, HorizontalAlign::left);
    log::setStderrEnabled(true);
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_TRUE(capture.contains("no font could be opened at all"));
}

TEST_F(TextFontTest, WrapKeepsEveryLineWithinTheWidth) {
    style.pixelSize = 24;
    style.wrapWidth = 200;
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away";
    const TextLayout layout = layoutText(fonts, text, style);
    ASSERT_GT(layout.lines.size(), 2U);
    std::u32string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, style.wrapWidth);
        for (const TextRun& run : line.runs) joined += run.codePoints;
        // A space at a line break belongs to no run, so one is put back after each line and the
        // surplus last one is removed. Joining the runs this way restores the text only because it
        // reads left to right throughout.
        joined += U' ';
    }
    joined.pop_back();
    EXPECT_EQ(joined, decodeUtf8(text));  // nothing lost, only spaces at the breaks
    EXPECT_GT(layout.height, layout.lines.front().height * 2);
}

TEST_F(TextFontTest, WrapCutsAWordLongerThanTheWidthAndKeepsLineBreaks) {
    style.pixelSize = 24;
    // 60 px cannot hold sixteen letters at size 24 and there is no space to break at, so the word
    // itself has to be cut.
    style.wrapWidth = 60;
    const TextLayout layout = layoutText(fonts, "abcdefghijklmnop\nxy", style);
    ASSERT_GE(layout.lines.size(), 3U);
    std::u32string joined;
    // The last line is left out, as it holds the text after the line break. No space is added
    // between the pieces, unlike in the test above, since a cut inside a word removes nothing.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        EXPECT_LE(layout.lines[i].width, style.wrapWidth);
        for (const TextRun& run : layout.lines[i].runs) joined += run.codePoints;
    }
    EXPECT_EQ(joined, U"abcdefghijklmnop");
    EXPECT_EQ(layout.lines.back().runs.front().codePoints, U"xy");
}

TEST_F(TextFontTest, EmptyLinesKeepTheirHeight) {
    const TextLayout one = layoutText(fonts, "a", style);
    const TextLayout three = layoutText(fonts, "a\n\nb", style);
    ASSERT_EQ(three.lines.size(), 3U);
    // The middle line has no characters but still counts in full: three lines, three times the
    // height of one.
    EXPECT_EQ(three.height, one.height * 3);
    const TextLayout crlf = layoutText(fonts, "a\r\nb", style);
    ASSERT_EQ(crlf.lines.size(), 2U);
    // "\r\n" is a single break, and the carriage return must not stay behind at the end of the
    // first line's run.
    EXPECT_EQ(crlf.lines[0].runs.front().codePoints, U"a");
}

}  // namespace
}  // namespace platform::ui
