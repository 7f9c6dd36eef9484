#pragma once
// How the tile stream picks its next pattern: a random pattern not yet used in
// this cycle (the cycle is emptied once every pattern has been used), never the
// same one twice in a row (a repeat moves on by one, the last wrapping round to
// 1, not 0), and on the first run on a device the introductory pattern first.
//
// The generator (repeatingBG) keeps the cycle state as its own fields; these
// are its steps, written against that state so they can be followed one by one.

#include <vector>

namespace platform {
class Random;
}

namespace game::stream {

inline constexpr int patternCount = 6;
inline constexpr int noPatternYet = 100;

// A whole number 0 to 5 not yet in `used`, appended to it; `used` is emptied
// first when it holds all six (a draw that finds it full draws again).
int uniqueDraw(std::vector<int>& used, platform::Random& random);

// A choice equal to the previous index moves on: 5 becomes 1, any other i
// becomes i + 1.
int avoidRepeat(int index, int previous);

}  // namespace game::stream
