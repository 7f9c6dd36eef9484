#pragma once
// The run's clock turned into what the player sees. Distance is time: four
// metres per second of play, taken from the clock rounded to one decimal, so
// it moves in steps of 0.4 m and each whole metre stays on screen for two or
// three tenths of a second (long enough for the challenges to catch it).

#include <string>

namespace game::run_clock {

inline constexpr float metresPerSecond = 4.0f;

// The clock with exactly one decimal ("0.0", "12.5"), rounded half away from
// zero on the clock's exact value.
std::string withOneDecimal(float seconds);

// The clock text read back as a number, times four.
float metresOf(const std::string& oneDecimal);

// A distance as the counters show it: rounded to whole metres, no decimals.
int wholeMetres(float metres);
std::string shownMetres(float metres);

// An integer with at least two digits ("07", "15", "-03"), as the power-up
// countdowns show their seconds.
std::string twoDigits(int value);
// A float shown the same way: rounded half away from zero, then two digits.
std::string twoDigits(float value);

}  // namespace game::run_clock
