#pragma once
// Carrying a device's guest progress into an account, on the first sign-in on
// the device into an account that never received a full write-back. It runs
// inside the sign-in apply and overwrites what the download just stored; the
// guest keys themselves stay as they are.

#include "platform/store/prefs_store.h"

namespace game::online {

// The smallest amounts an account starts with after a transfer.
inline constexpr int transferMinimumRhinoRides = 3;
inline constexpr int transferMinimumSlowDowns = 3;
inline constexpr int transferMinimumDiamonds = 20;

// Copies the guest totals, challenge codes, unlocks and counters into the
// account keys, then lifts the rhino rides, slow-downs and diamonds to their
// minimums (tested on the guest keys). A guest challenge code that reads 0 or
// 1 was never a real code: the account gets a fresh one.
void transferGuestProgress(platform::PrefsStore& store);

}  // namespace game::online
