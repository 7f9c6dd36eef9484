/*
 * Turns seconds of play into text and metres. The clock is rounded to a text with one decimal,
 * that text is read back and scaled to metres, and the metres are rounded once more for the
 * counters.
 */
#include "run/run_clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game::run_clock {

std::string withOneDecimal(float seconds) {
    // Tenths in double: a float times ten is exact there, so the rounding sees
    // the clock's own value and not a product already rounded.
    const double tenths = std::round(static_cast<double>(seconds) * 10.0);
    // The digits come from the magnitude and the sign from tenths: -0.5 is -5 tenths, and 0 and 5
    // after the minus give "-0.5". A value that rounds to zero, such as -0.04, gets no minus.
    const long long whole = std::llabs(static_cast<long long>(tenths));
    std::string text = tenths < 0.0 ? "-" : "";
    text += std::to_string(whole / 10);
    text += '.';
    text += static_cast<char>('0' + whole % 10);
    return text;
}

float metresOf(const std::string& oneDecimal) {
    float value = 0.0f;
    const char* const end = oneDecimal.data() + oneDecimal.size();
    const auto [stop, error] = std::from_chars(oneDecimal.data(), end, value);
    // Text that does not begin with a number counts as 0 m; "12.5" gives 50 m.
    if (error != std::errc{}) return 0.0f;
    return value * metresPerSecond;
}

int wholeMetres(float metres) { return static_cast<int>(std::lround(static_cast<double>(metres))); }

std::string shownMetres(float metres) { return std::to_string(wholeMetres(metres)); }

std::string twoDigits(int value) {
    char text[24] = {};
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::snprintf(text, sizeof text, value < 0 ? "-%02lld" : "%02lld", magnitude);
    return text;
}

std::string twoDigits(float value) { return twoDigits(static_cast<int>(std::lround(static_cast<double>(value)))); }

}  // namespace game::run_clock
