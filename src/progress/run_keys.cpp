/*
 * Writes the starting values of a run over those the previous run left.
 */
#include "progress/run_keys.h"

#include "progress/challenge_codes.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

namespace progress {

void markRunStart(platform::PrefsStore& store) {
    store.setInt(key::justStarted, 1);
    // Both namespaces are cleared, so a change of "asGuest" afterwards still finds no fresh
    // challenge.
    for (const Namespace ns : {Namespace::guest, Namespace::account}) {
        for (int n = 1; n <= challengeCount; ++n) store.setInt(keyOf(Family::challengeFresh, n, ns), 0);
    }
}

void clearRunSignals(platform::PrefsStore& store) {
    store.setInt(key::adLoaded, 0);
    store.setInt(key::slowDown, 0);
    store.setInt(key::rhino, 0);
}

void setUpRunKeys(platform::PrefsStore& store) {
    clearRunSignals(store);
    // Reads "selectedworld", so the world must be chosen before this call.
    importChallenges(store);
}

}  // namespace progress
