#pragma once
// The store's part in starting a run.

#include "platform/store/prefs_store.h"

namespace progress {

// Before each run (the hub's creation, a restart from the results): the run has
// just started and no challenge is fresh yet, in both namespaces: 1 under
// "justStarted", 0 under the fourteen "fromChallenge" keys.
void markRunStart(platform::PrefsStore& store);

// At the run's set-up: no rewarded video loaded, no slow-down, no rhino ride.
void clearRunSignals(platform::PrefsStore& store);

// The whole of the run's set-up in the store, in order: clearRunSignals, then
// importChallenges (challenge_codes.h).
void setUpRunKeys(platform::PrefsStore& store);

}  // namespace progress
