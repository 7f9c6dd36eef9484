#pragma once
// The countdowns of the four power-ups. Each counts on the run clock from the
// clock's value at its start (its stamp) in whole seconds: both the clock and
// the stamp are cut to whole seconds before they are subtracted, so the shown
// number steps when the clock passes a whole second and a power-up lasts
// between its duration minus one second and its duration.

#include <string>

namespace game::countdown {

// Magnet and rhino ride: a whole number of seconds left.
int wholeSecondsLeft(int durationSeconds, float clock, float stamp);
// Super power and slow-down: their durations are settings (floats).
float secondsLeft(float durationSeconds, float clock, float stamp);

// The power-up ends in the first frame whose countdown text reads 0. With a
// whole duration the text reaches 0 exactly; a duration a scene set to a
// fraction would step past it, so anything below 0 ends it too.
bool isOver(const std::string& countdownText);

}  // namespace game::countdown
