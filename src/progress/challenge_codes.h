#pragma once
// The challenge codes: one integer per challenge and namespace whose five
// decimal digits hold the challenge's state in the five worlds, the first digit
// for the forest, 1 open and 2 done.

#include "platform/store/prefs_store.h"
#include "progress/world_table.h"

namespace progress {

inline constexpr int challengeCount = 7;
// The code has a digit for each world of the world table (worldCount).
// Every challenge open in every world.
inline constexpr int initialChallengeCode = 11111;

// Whether the digit of `world` (counted from 0 at the left of the decimal text)
// is 2. A code too short to have that digit (an absent code reads 0) and a world
// outside 0 to 4 count as not done: the challenge is open there.
bool isDoneInWorld(int code, int world);

// What completing a challenge in `world` adds to its code: 10000 for the forest
// down to 1 for ice; 0 for a world outside 0 to 4.
int completionIncrement(int world);

// At the run's set-up: the seven "done in this world" keys of the live namespace
// become 1 where the code's digit of "selectedworld" is 2, otherwise 0.
void importChallenges(platform::PrefsStore& store);

}  // namespace progress
