#pragma once
// What the main page does with the store each time the game starts: the
// one-shot initialisation of a new installation.

#include "platform/store/prefs_store.h"

namespace progress {

// Runs both one-shot steps, each at most once per installation (and again after
// the reset, which erases their flags):
//  - "doThisONlyOneTimefor28": the guest challenge codes go back to 11111;
//  - "doThisONlyOneTime": the guest codes at 11111, 3 rhino rides, 3 slow-downs
//    and the guest namespace.
// A fresh installation runs both; one that ran the first step before the second
// existed runs only the code reset, once, and keeps its counters.
void runFirstStartUp(platform::PrefsStore& store);

}  // namespace progress
