#pragma once
// The progress record in its two namespaces. Every quantity has a guest key and
// an account key (their suffixes differ from quantity to quantity); "asGuest"
// picks the live one, and it is read again at every use so that a sign-in or a
// logout in another scene takes effect at the next read everywhere.
//
//   store.setInt(progress::liveKey(store, Quantity::points), 10);
//   progress::addLive(store, Quantity::points, 1);            // one nut
//   progress::readLive(store, Family::worldUnlocked, 3);       // pharaoh open?

#include "platform/store/prefs_store.h"

#include <string_view>

namespace progress {

enum class Namespace { guest, account };

// "asGuest" non-zero: guest; 0 (also when absent, after the reset): account.
Namespace liveNamespace(const platform::PrefsStore& store);
inline bool isGuest(const platform::PrefsStore& store) { return liveNamespace(store) == Namespace::guest; }

// The quantities that are one key per namespace.
enum class Quantity {
    points,          // "Score" / "Score1"
    diamonds,        // "jewelScore" / "jewelScore1"
    bestDistance,    // "bestdistanceCounter" / "bestdistanceCounter1"
    runDistance,     // "distanceCounter" / "distanceCounter1"
    rhinoRides,      // "rhinoCounter" / "rhinoCounteronline"
    slowDowns,       // "slowDownCounter" / "slowDownCounteronline"
    extraMagnet,     // "extraMagnet" / "extraMagnetonline"
    extraSuper,      // "extraSuper" / "extraSuperonline"
    firstVisitGift,  // "firstTimeEver" / "firstTimeEver1"
};

// The quantities that come as a numbered family of keys.
enum class Family {
    worldUnlocked,      // N = 1..4: "world1" / "world1online"
    characterUnlocked,  // N = 1..3: "character1" / "character1online"
    challengeCode,      // N = 1..7: "challenge1offline" / "challenge1online"
    challengeDone,      // N = 1..7: "challenge1" / "challenge1onlineSingle" (this run's world)
    challengeFresh,     // N = 1..7: "fromChallenge1" / "fromChallenge1online" (this run)
};

// The numbers a family runs over: first() is 1, last() as above.
int familySize(Family family);

std::string_view keyOf(Quantity quantity, Namespace ns);
// An N outside the family has no key: the result is empty, and the read and
// write helpers below treat it as a key that reads 0 and ignores writes.
std::string_view keyOf(Family family, int n, Namespace ns);

std::string_view liveKey(const platform::PrefsStore& store, Quantity quantity);
std::string_view liveKey(const platform::PrefsStore& store, Family family, int n);

int readLive(const platform::PrefsStore& store, Quantity quantity);
void writeLive(platform::PrefsStore& store, Quantity quantity, int value);
// Read, add, store; returns the new value. The sum stops at the integer range
// instead of wrapping round.
int addLive(platform::PrefsStore& store, Quantity quantity, int delta);

int readLive(const platform::PrefsStore& store, Family family, int n);
void writeLive(platform::PrefsStore& store, Family family, int n, int value);

}  // namespace progress
