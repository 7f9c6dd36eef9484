/*
 * Makes all its checks before the first write, so a refused gift leaves the store untouched.
 */
#include "progress/first_visit_gift.h"

#include "progress/namespaced_keys.h"

namespace progress {

bool grantFirstVisitGift(platform::PrefsStore& store) {
    // One namespace for the whole decision, even if "asGuest" were to change.
    const Namespace ns = liveNamespace(store);
    auto keyIn = [ns](Quantity quantity) { return keyOf(quantity, ns); };
    if (store.getInt(keyIn(Quantity::firstVisitGift)) != 0) return false;
    // Progress in either value refuses the gift without marking it given, so the same test is made
    // again at the next call.
    if (store.getInt(keyIn(Quantity::points)) != 0 || store.getInt(keyIn(Quantity::bestDistance)) != 0) return false;

    store.setInt(keyIn(Quantity::firstVisitGift), 1);
    store.setInt(keyIn(Quantity::diamonds), giftDiamonds);
    store.setInt(keyIn(Quantity::rhinoRides), giftRhinoRides);
    store.setInt(keyIn(Quantity::slowDowns), giftSlowDowns);
    return true;
}

}  // namespace progress
