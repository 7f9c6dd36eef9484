/*
 * Checks the conversions between HTML colour text, float colours and bytes, using tables of
 * accepted and refused strings and the edge values of a channel.
 */
#include "platform/render/color.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Color;
using platform::render::channelByte;
using platform::render::parseHtmlColor;

TEST(ParseHtmlColor, ReadsTheHexForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // In the short forms each digit is doubled: "#F008" reads as FF 00 00 88, so its alpha is 136.
    // Letter case matters neither in hex digits nor in names.
    const Case cases[] = {
        {"#09B700", Color::fromBytes(9, 183, 0, 255)},
        {"#09b700", Color::fromBytes(9, 183, 0, 255)},
        {"#09B70080", Color::fromBytes(9, 183, 0, 128)},
        {"#F00", Color::fromBytes(255, 0, 0, 255)},
        {"#F008", Color::fromBytes(255, 0, 0, 136)},
        {"red", Color{1.0f, 0.0f, 0.0f, 1.0f}},
        {"White", Color::white()},
    };
    for (const Case& c : cases) {
        const auto parsed = parseHtmlColor(c.text);
        // Must be an ASSERT, as the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ParseHtmlColor, RefusesWhatIsNoColour) {
    // Near misses: wrong digit counts, a trailing space, a name that merely begins with "red", and
    // "#-12", which has the length of a short form but holds a sign.
    for (const char* text : {"", "#", "09B700", "#09B70", "#09B7000", "#GGGGGG", "#12345678 ", "reddish", "#-12"}) {
        EXPECT_FALSE(parseHtmlColor(text).has_value()) << '"' << text << '"';
    }
}

TEST(ChannelByte, ClampsAndRounds) {
    EXPECT_EQ(channelByte(0.0f), 0);
    EXPECT_EQ(channelByte(1.0f), 255);
    // 0.5 * 255 is 127.5 and rounds up to 128, where cutting off would give 127.
    EXPECT_EQ(channelByte(0.5f), 128);
    EXPECT_EQ(channelByte(-3.0f), 0);
    EXPECT_EQ(channelByte(7.0f), 255);
    // NaN fails ordinary comparisons, so it can slip through a plain clamp; the result must be 0.
    EXPECT_EQ(channelByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(channelByte(0.7737629f), 197);
}
