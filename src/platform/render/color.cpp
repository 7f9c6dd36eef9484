/*
 * Turns HTML colour text into a Color, and a float channel into a byte. parseHtmlColor() branches
 * on the first character: without '#' the text is looked up in a fixed table of names, with it the
 * digits go through hexDigit() into four integer channels. A failure on either path yields
 * nullopt, not a partly read colour.
 */
#include "platform/render/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace platform::render {
namespace {

// An invalid character yields nullopt rather than 0, so "#12G" is refused instead of being read as
// a colour.
std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Names must be stored in lower case, because parseHtmlColor() lowers its input before comparing.
struct NamedColor {
    std::string_view name;
    Color color;
};

// The colour names a scene or a settings file may use instead of hex digits.
constexpr std::array<NamedColor, 22> namedColors{{
    {"red", Color{1.0f, 0.0f, 0.0f, 1.0f}},
    {"cyan", Color{0.0f, 1.0f, 1.0f, 1.0f}},
    {"blue", Color{0.0f, 0.0f, 1.0f, 1.0f}},
    {"darkblue", Color::fromBytes(0, 0, 160)},
    {"lightblue", Color::fromBytes(173, 216, 230)},
    {"purple", Color::fromBytes(128, 0, 128)},
    {"yellow", Color{1.0f, 1.0f, 0.0f, 1.0f}},
    {"lime", Color{0.0f, 1.0f, 0.0f, 1.0f}},
    {"fuchsia", Color{1.0f, 0.0f, 1.0f, 1.0f}},
    {"magenta", Color{1.0f, 0.0f, 1.0f, 1.0f}},
    {"white", Color::white()},
    {"silver", Color::fromBytes(192, 192, 192)},
    {"grey", Color::fromBytes(128, 128, 128)},
    {"gray", Color::fromBytes(128, 128, 128)},
    {"black", Color::black()},
    {"orange", Color::fromBytes(255, 165, 0)},
    {"brown", Color::fromBytes(165, 42, 42)},
    {"maroon", Color::fromBytes(128, 0, 0)},
    {"green", Color::fromBytes(0, 128, 0)},
    {"olive", Color::fromBytes(128, 128, 0)},
    {"navy", Color::fromBytes(0, 0, 128)},
    {"teal", Color::fromBytes(0, 128, 128)},
}};

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower(text);
        // Taking unsigned char matters: std::tolower has undefined behaviour for negative values,
        // which bytes above 127 can be as plain char.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const NamedColor& named : namedColors) {
            if (named.name == lower) return named.color;
        }
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    const bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm) return std::nullopt;

    // Alpha starts at 255, so text with three or six digits gives an opaque colour: the loop then
    // fills three channels and leaves the last alone.
    std::array<int, 4> channels{0, 0, 0, 255};
    const std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (shortForm) {
            const std::optional<int> d = hexDigit(digits[i]);
            if (!d) return std::nullopt;
            // Multiplying by 17 repeats the digit: B is 11, and 11 * 17 = 187, the same as BB. F
            // reaches the full 255.
            channels[i] = *d * 17;
        } else {
            const std::optional<int> high = hexDigit(digits[2 * i]);
            const std::optional<int> low = hexDigit(digits[2 * i + 1]);
            if (!high || !low) return std::nullopt;
            // The first digit of a pair is the high one: B7 gives 11 * 16 + 7 = 183.
            channels[i] = *high * 16 + *low;
        }
    }
    return Color::fromBytes(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                     static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
}

std::uint8_t channelByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also catches NaN
    if (channel >= 1.0f) return 255;
    // The tests above leave only values between 0 and 1, so the result fits a byte. A channel of
    // 0.5 gives 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace platform::render
