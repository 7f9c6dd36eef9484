#pragma once
// The hub's welcome present, once per namespace.

#include "platform/store/prefs_store.h"

namespace progress {

inline constexpr int giftDiamonds = 20;
inline constexpr int giftRhinoRides = 3;
inline constexpr int giftSlowDowns = 3;

// In the live namespace: if the gift was never given and the points and the
// best distance are both 0, store 20 diamonds, 3 rhino rides, 3 slow-downs (set,
// not added) and mark the gift given. Returns whether the gift was given now.
bool grantFirstVisitGift(platform::PrefsStore& store);

}  // namespace progress
