/*
 * Sets up the guest side of the store in two independent steps, each of which sets its own flag
 * only after its other writes, so a step cut short runs again.
 */
#include "progress/first_start_up.h"

#include "progress/challenge_codes.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

namespace progress {
namespace {

void openEveryGuestChallenge(platform::PrefsStore& store) {
    for (int n = 1; n <= challengeCount; ++n) {
        store.setInt(keyOf(Family::challengeCode, n, Namespace::guest), initialChallengeCode);
    }
}

}  // namespace

void runFirstStartUp(platform::PrefsStore& store) {
    if (store.getInt(key::doThisONlyOneTimefor28) == 0) {
        openEveryGuestChallenge(store);
        store.setInt(key::doThisONlyOneTimefor28, 1);
    }
    if (store.getInt(key::doThisONlyOneTime) == 0) {
        openEveryGuestChallenge(store);
        store.setInt(keyOf(Quantity::rhinoRides, Namespace::guest), 3);
        store.setInt(keyOf(Quantity::slowDowns, Namespace::guest), 3);
        // A non-zero value makes liveNamespace choose the guest keys, so live reads from here on
        // see the counters just stored.
        store.setInt(key::asGuest, 1);
        store.setInt(key::doThisONlyOneTime, 1);
    }
}

}  // namespace progress
