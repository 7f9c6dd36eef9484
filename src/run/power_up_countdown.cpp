/*
 * Works out how many seconds a power-up has left from two readings of the run clock, and judges
 * from the countdown's text whether it has ended.
 */
#include "run/power_up_countdown.h"

#include <charconv>

namespace game::countdown {
namespace {

int wholeSeconds(float clock) { return static_cast<int>(clock); }

}  // namespace

int wholeSecondsLeft(int durationSeconds, float clock, float stamp) {
    // Duration 10, stamp 3.9 and clock 5.1 give 10 - 5 + 3 = 8, although only 1.2 seconds have
    // passed.
    return durationSeconds - wholeSeconds(clock) + wholeSeconds(stamp);
}

float secondsLeft(float durationSeconds, float clock, float stamp) {
    return durationSeconds - static_cast<float>(wholeSeconds(clock) - wholeSeconds(stamp));
}

bool isOver(const std::string& countdownText) {
    int value = 0;
    const char* const end = countdownText.data() + countdownText.size();
    const auto [stop, error] = std::from_chars(countdownText.data(), end, value);
    // The whole text must be a number, so an empty text or one with trailing characters counts as
    // not over.
    return error == std::errc{} && stop == end && value <= 0;
}

}  // namespace game::countdown
