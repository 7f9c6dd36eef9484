#pragma once
// The names of the stored keys that have one name in both namespaces: the mode
// and account, the choice of world and character, the signals a run scene's
// components pass to each other, the one-shot flags, ads, language and news.
// The keys that come in a guest and an account form are in namespaced_keys.h.

#include <string_view>

namespace progress::key {

// Mode and account.
inline constexpr std::string_view asGuest = "asGuest";
inline constexpr std::string_view alreadyLogged = "alreadyLogged";
inline constexpr std::string_view userNamePref = "userNamePref";
inline constexpr std::string_view firstTimeOpen = "firstTimeOpen";
inline constexpr std::string_view firstTimeEverplayed = "firstTimeEverplayed";
// The signed-in account's session token (string): requests that read or write
// the account's record carry it. Cleared at logout and by the reset; the
// password itself is never stored on the device.
inline constexpr std::string_view sessionToken = "sessionToken";

// Choice of world (0 to 4) and character (0 to 3).
inline constexpr std::string_view selectedworld = "selectedworld";
inline constexpr std::string_view selectedCharacter = "selectedCharacter";

// Signals within a run.
inline constexpr std::string_view justStarted = "justStarted";
inline constexpr std::string_view rhino = "rhino";
inline constexpr std::string_view slowDown = "slowDown";
inline constexpr std::string_view adLoaded = "adLoaded";
inline constexpr std::string_view RewardDone = "RewardDone";
inline constexpr std::string_view tileEnd = "tileEnd";
inline constexpr std::string_view tileEndDestroy = "tileEndDestroy";

// One-shot flags and counters.
inline constexpr std::string_view doThisONlyOneTime = "doThisONlyOneTime";
inline constexpr std::string_view doThisONlyOneTimefor28 = "doThisONlyOneTimefor28";
inline constexpr std::string_view firstPlaying = "firstPlaying";

// Ads, language and news.
inline constexpr std::string_view AdCounter = "AdCounter";
inline constexpr std::string_view chossenLang = "chossenLang";
inline constexpr std::string_view theLang = "theLang";
inline constexpr std::string_view MyNews = "MyNews";

}  // namespace progress::key
