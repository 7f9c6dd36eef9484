#pragma once
// What completing a challenge writes into the store: the challenge's code gains
// the digit of the world, and the run marks the challenge done and fresh.

#include "platform/store/prefs_store.h"

namespace progress {

// `code` after completing its challenge in `world`: plus 10000 in the forest
// down to plus 1 on ice; unchanged for a world outside 0 to 4.
//
// A code shorter than five digits (an absent code reads 0, a single digit) has
// no digit, or no 1 or 2, for some worlds, and the import read those as open.
// Adding to it as it is would leave a code that still reads open (0 + 10000 is
// 10000) or never gains a digit; so it is first rebuilt as 11111 with a 2
// wherever the short code has one, which reads the same in every world, and
// then takes the world's digit: 0 in the cave becomes 11211.
//
// A code so large that the sum would leave the integer range is outside the
// layout; it is logged and kept as it is rather than wrapped round.
int codeAfterCompletion(int code, int world);

// Completing challenge n (1 to 7) in the live namespace: done(n) becomes 1,
// code n gains the digit of "selectedworld", fresh(n) becomes 1. The bonus
// points are the run's part (ChallengeTracker).
void recordCompletion(platform::PrefsStore& store, int n);

}  // namespace progress
