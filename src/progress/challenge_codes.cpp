/*
 * Reads a challenge code as decimal text, one character per world, and turns the selected world's
 * digit into the done flags that the run works with; the codes themselves are only read here.
 */
#include "progress/challenge_codes.h"

#include "progress/keys.h"
#include "progress/namespaced_keys.h"

#include <string>

namespace progress {

bool isDoneInWorld(int code, int world) {
    if (world < 0 || world >= worldCount) return false;
    // Code 11211 with world 2 finds '2' and is done; code 0 becomes the text "0", so worlds 1 to 4
    // fall past its end.
    const std::string digits = std::to_string(code);
    const auto position = static_cast<std::size_t>(world);
    return position < digits.size() && digits[position] == '2';
}

int completionIncrement(int world) {
    constexpr int increments[worldCount] = {10000, 1000, 100, 10, 1};
    return world >= 0 && world < worldCount ? increments[world] : 0;
}

void importChallenges(platform::PrefsStore& store) {
    const int world = store.getInt(key::selectedworld);
    for (int n = 1; n <= challengeCount; ++n) {
        const int code = readLive(store, Family::challengeCode, n);
        writeLive(store, Family::challengeDone, n, isDoneInWorld(code, world) ? 1 : 0);
    }
}

}  // namespace progress
