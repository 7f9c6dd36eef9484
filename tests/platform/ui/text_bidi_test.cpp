// Script runs and display order of mixed-direction lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text_bidi.h"
#include "platform/ui/text_script.h"
#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

TEST(TextUtf8, BrokenSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const std::vector<Case> cases{
        {"abc", U"abc"},
        {"\xD1\x8F\xD0\xB7", U"\u044F\u0437"},                    // Cyrillic "яз"
        {"\xE0\xA4\xAD", U"\u092D"},                              // Devanagari bha
        {"\xF0\x9F\x98\x80", U"\U0001F600"},                      // four bytes
        {"a\x80z", U"a\uFFFDz"},                                  // stray continuation byte
        {"a\xE0\xA4", U"a\uFFFD"},                                // truncated at the end
        {"\xC0\xAF", U"\uFFFD"},                                  // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},                              // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},                          // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
    }
    EXPECT_EQ(encodeUtf8(U"\u044F\u092D\U0001F600"), "\xD1\x8F\xE0\xA4\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(codePointCount("\xD1\x8F\xD0\xB7!"), 3U);
    EXPECT_EQ(utf16Length("a\xF0\x9F\x98\x80"), 3U);
    EXPECT_EQ(byteOffsetOfCodePoint("\xD1\x8F\xD0\xB7!", 2), 4U);
    EXPECT_EQ(byteOffsetOfCodePoint("ab", 9), 2U);
}

TEST(TextScript, CharactersBelongToTheirScripts) {
    EXPECT_EQ(scriptOf(U'a'), Script::latin);
    EXPECT_EQ(scriptOf(U'\u00E9'), Script::latin);   // é
    EXPECT_EQ(scriptOf(U'\u0105'), Script::latin);   // ą (Polish)
    EXPECT_EQ(scriptOf(U'\u044F'), Script::cyrillic);
    EXPECT_EQ(scriptOf(U'\u0456'), Script::cyrillic);  // і (Ukrainian)
    EXPECT_EQ(scriptOf(U'\u03B1'), Script::greek);
    EXPECT_EQ(scriptOf(U'\u0644'), Script::arabic);
    EXPECT_EQ(scriptOf(U'\u06AF'), Script::arabic);  // Persian gaf
    EXPECT_EQ(scriptOf(U'\uFEDF'), Script::arabicVisual);
    EXPECT_EQ(scriptOf(U'\u092D'), Script::devanagari);
    EXPECT_EQ(scriptOf(U'7'), Script::common);
    EXPECT_EQ(scriptOf(U' '), Script::common);
    EXPECT_EQ(scriptOf(U'\u0301'), Script::inherited);
    EXPECT_EQ(bidiClassOf(U'\u0644'), BidiClass::rightToLeft);
    EXPECT_EQ(bidiClassOf(U'\u05D0'), BidiClass::rightToLeft);
    EXPECT_EQ(bidiClassOf(U'\uFEDF'), BidiClass::leftToRight);  // stored in display order
    EXPECT_EQ(bidiClassOf(U'5'), BidiClass::number);
    EXPECT_EQ(bidiClassOf(U'\u0665'), BidiClass::number);
    EXPECT_EQ(bidiClassOf(U'!'), BidiClass::neutral);
}

TEST(TextBidi, ParagraphTakesTheDirectionOfItsFirstLetter) {
    EXPECT_EQ(paragraphDirection(U"hello \u0644\u063A\u0629"), TextDirection::leftToRight);
    EXPECT_EQ(paragraphDirection(U"123 \u0644\u063A\u0629 abc"), TextDirection::rightToLeft);
    EXPECT_EQ(paragraphDirection(U"123 !"), TextDirection::leftToRight);
    EXPECT_EQ(paragraphDirection(U"\uFE94\uFED0\uFEE0\uFEDF\uFE8D"), TextDirection::leftToRight);
    // A byte order mark from a language file does not decide; the marks do.
    EXPECT_EQ(paragraphDirection(U"\uFEFF\u0644\u063A\u0629"), TextDirection::rightToLeft);
    EXPECT_EQ(paragraphDirection(U"\u200F123 abc"), TextDirection::rightToLeft);
    EXPECT_EQ(paragraphDirection(U"\u200E\u0644\u063A"), TextDirection::leftToRight);
    EXPECT_TRUE(isInvisibleFormat(U'\uFEFF'));
    EXPECT_FALSE(isInvisibleFormat(U'\u200C'));  // the joiners shape Persian words
}

// The display order of the characters of a line, by taking runs of equal level.
std::u32string displayOrder(const std::u32string& line) {
    const std::vector<int> levels = resolveBidiLevels(line, paragraphDirection(line));
    std::vector<std::u32string> runs;
    std::vector<int> runLevels;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (runLevels.empty() || runLevels.back() != levels[i]) {
            runs.emplace_back();
            runLevels.push_back(levels[i]);
        }
        runs.back().push_back(line[i]);
    }
    std::u32string out;
    for (const std::size_t index : visualRunOrder(runLevels)) {
        std::u32string run = runs[index];
        if (runLevels[index] % 2 == 1) run.assign(run.rbegin(), run.rend());
        out += run;
    }
    return out;
}

TEST(TextBidi, RightToLeftRunsAreReversedButDigitsAndLatinKeepTheirOrder) {
    // Arabic letters stand in as A, B, C (U+0627, U+0628, U+062A).
    const char32_t a = U'\u0627';
    const char32_t b = U'\u0628';
    const char32_t c = U'\u062A';
    struct Case {
        std::u32string logical;
        std::u32string shown;
    };
    const std::vector<Case> cases{
        {U"abc", U"abc"},
        {{a, b, c}, {c, b, a}},
        {{a, b, U' ', U'1', U'2', U'3'}, {U'1', U'2', U'3', U' ', b, a}},
        {{a, U' ', U'x', U'y', U' ', b}, {b, U' ', U'x', U'y', U' ', a}},
        {{U'x', U' ', a, b, U' ', U'y'}, {U'x', U' ', b, a, U' ', U'y'}},
        {{a, U' ', U'4', U'2', U' ', U'x', U'y'}, {U'x', U'y', U' ', U'4', U'2', U' ', a}},
        // Digits after an Arabic word stand to its left, as in any right-to-left reading.
        {{U'a', U'b', U' ', a, b, U' ', U'1', U'2'}, {U'a', U'b', U' ', U'1', U'2', U' ', b, a}},
        {U"\uFE94\uFED0\uFEE0\uFEDF\uFE8D", U"\uFE94\uFED0\uFEE0\uFEDF\uFE8D"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(displayOrder(item.logical), item.shown) << encodeUtf8(item.logical);
    }
}

TEST(TextBidi, ScriptsOfNeutralsFollowTheirNeighbours) {
    const std::u32string line = U"1 \u0644\u063A 2 ab";
    const std::vector<Script> scripts = resolveScripts(line);
    ASSERT_EQ(scripts.size(), line.size());
    EXPECT_EQ(scripts[0], Script::arabic);  // a leading digit takes the first script after it
    EXPECT_EQ(scripts[2], Script::arabic);
    EXPECT_EQ(scripts[5], Script::arabic);  // the digit after the Arabic word
    EXPECT_EQ(scripts[7], Script::latin);
}

TEST(TextBidi, VisualOrderOfNestedLevels) {
    EXPECT_EQ(visualRunOrder({0, 1, 1, 0}), (std::vector<std::size_t>{0, 2, 1, 3}));
    EXPECT_EQ(visualRunOrder({1, 2, 1}), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(visualRunOrder({0, 1, 2, 1}), (std::vector<std::size_t>{0, 3, 2, 1}));
    EXPECT_TRUE(visualRunOrder({}).empty());
}

}  // namespace
}  // namespace platform::ui
