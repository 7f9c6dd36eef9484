// A text with a minimum size shrinks until it fits its box, and no further.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {
namespace {

// Fits texts and measures them with the same font library, so the sizes a text picks can be
// compared with widths taken independently of the fitting.
class TextShrinkTest : public ::testing::Test {
protected:
    // Measured as drawing would: at the size the text picks.
    int widthAt(const Text& text, int size) {
        // Sets just the font and the size and leaves the rest of the style at its defaults, so the
        // result is compared with the box only in cases that do not wrap.
        TextStyle style;
        style.font = text.font();
        style.pixelSize = size;
        return layoutText(fonts, text.text(), style).width;
    }
    FontLibrary fonts;
};

struct ShrinkCase {
    const char* what;
    std::string content;
    int size;
    int minimum;
    Vec2 box;
    bool wrap;
    // A range, because the exact size depends on the font's metrics. Equal bounds, as in 40 and
    // 40, demand one exact size.
    int expectedAtLeast;  // the fitted size lies in [expectedAtLeast, expectedAtMost]
    int expectedAtMost;
};

TEST_F(TextShrinkTest, TheLargestSizeThatFitsFromTheFontSizeDownToTheMinimum) {
    ASSERT_TRUE(fonts.ready());
    const std::vector<ShrinkCase> cases{
        {"fits already: keeps its size", "GO", 40, 20, {400.0f, 80.0f}, false, 40, 40},
        {"too wide: shrinks", "CONTINUE FROM HERE", 40, 10, {200.0f, 80.0f}, false, 10, 39},
        {"can never fit: stops at the minimum", "A VERY LONG CAPTION INDEED", 40, 30, {60.0f, 80.0f}, false, 30, 30},
        {"no minimum: never shrinks", "CONTINUE FROM HERE", 40, 0, {50.0f, 80.0f}, false, 40, 40},
        {"wrapped, too tall: shrinks", "one two three four five six seven", 40, 8, {160.0f, 60.0f}, true, 8, 39},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Text text;
        text.setText(c.content);
        text.setFontSize(c.size);
        text.minFontSize = c.minimum;
        text.wrap = c.wrap;
        const int fitted = text.fittedFontSize(fonts, c.box);
        EXPECT_GE(fitted, c.expectedAtLeast);
        EXPECT_LE(fitted, c.expectedAtMost);
        // At the full size nothing larger was allowed, and at the minimum the text may still be
        // wider than the box, so the neighbouring sizes prove something strictly between the two.
        if (!c.wrap && fitted > c.minimum && fitted < c.size) {
            // The largest that fits: one size more would not.
            EXPECT_LE(static_cast<float>(widthAt(text, fitted)), c.box.x);
            EXPECT_GT(static_cast<float>(widthAt(text, fitted + 1)), c.box.x);
        }
    }
}

TEST_F(TextShrinkTest, ANewTextInTheSameBoxIsFittedAgain) {
    ASSERT_TRUE(fonts.ready());
    Text text;
    text.setFontSize(40);
    text.minFontSize = 10;
    text.wrap = false;
    text.setText("OK");
    EXPECT_EQ(text.fittedFontSize(fonts, {200.0f, 80.0f}), 40);
    // Text, size and box all feed the fit. Here the box stays the same, so a result kept for "OK"
    // would wrongly give 40 again.
    text.setText("A MUCH LONGER CAPTION");
    EXPECT_LT(text.fittedFontSize(fonts, {200.0f, 80.0f}), 40);
    // Going back to the short text must also undo the shrinking, not just allow more of it.
    text.setText("OK");
    EXPECT_EQ(text.fittedFontSize(fonts, {200.0f, 80.0f}), 40);
}

}  // namespace
}  // namespace platform::ui
