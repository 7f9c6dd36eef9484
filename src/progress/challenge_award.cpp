/*
 * Computes a challenge's code after a completion and stores it with the done and fresh marks. The
 * computation touches no store, and recordCompletion passes it the selected world and the current
 * code.
 */
#include "progress/challenge_award.h"

#include "platform/core/log.h"
#include "progress/challenge_codes.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

#include <limits>
#include <string>

namespace progress {
namespace {

// 11111 keeping the 2s a code shorter than five digits has at its positions.
int rebuiltFromOpenCode(const std::string& shortDigits) {
    int rebuilt = initialChallengeCode;
    for (std::size_t position = 0; position < shortDigits.size(); ++position) {
        if (shortDigits[position] == '2') rebuilt += completionIncrement(static_cast<int>(position));
    }
    return rebuilt;
}

}  // namespace

int codeAfterCompletion(int code, int world) {
    const int increment = completionIncrement(world);
    if (increment == 0) return code;

    const std::string digits = std::to_string(code);
    // A short code of 2 has its 2 at position 0, so it is rebuilt as 21111; completing world 2
    // then gives 21211.
    const int base = digits.size() < static_cast<std::size_t>(worldCount) ? rebuiltFromOpenCode(digits) : code;
    // Added in a wider type, since overflow of a signed int is undefined.
    const long long sum = static_cast<long long>(base) + increment;
    if (sum > std::numeric_limits<int>::max()) {
        platform::log::error("challenges: code " + digits + " has no room for the digit of world " +
                             std::to_string(world) + "; kept as it is");
        return code;
    }
    return static_cast<int>(sum);
}

void recordCompletion(platform::PrefsStore& store, int n) {
    writeLive(store, Family::challengeDone, n, 1);
    const int world = store.getInt(key::selectedworld);
    const int code = readLive(store, Family::challengeCode, n);
    const int completed = codeAfterCompletion(code, world);
    // An unchanged code is not written again, but the challenge still becomes done and fresh.
    if (completed != code) writeLive(store, Family::challengeCode, n, completed);
    writeLive(store, Family::challengeFresh, n, 1);
}

}  // namespace progress
