#pragma once
// The seven challenges every world offers: challenge N asks for 200 x N metres
// in one run and pays 500 x N points, counted up on screen at a speed that is a
// little faster for an account than for a guest.

#include "progress/challenge_codes.h"
#include "progress/namespaced_keys.h"

#include <array>
#include <string_view>

namespace progress {

struct ChallengeInfo {
    int milestone = 0;               // the shown metres that complete it
    std::string_view milestoneText;  // the same, as the panel shows it
    int bonus = 0;                   // points added at once on completion
    int guestCountSpeed = 0;         // count-up speed, points per second
    int accountCountSpeed = 0;
    std::string_view rewardText;     // the panel's promise of the bonus
};

inline constexpr std::array<ChallengeInfo, challengeCount> challengeTable = {{
    {200, "200", 500, 500, 500, "+500"},
    {400, "400", 1000, 700, 800, "+1000"},
    {600, "600", 1500, 800, 900, "+1500"},
    {800, "800", 2000, 900, 1000, "+2000"},
    {1000, "1000", 2500, 1000, 1100, "+2500"},
    {1200, "1200", 3000, 1100, 1200, "+3000"},
    {1400, "1400", 3500, 1200, 1300, "+3500"},
}};

// Each challenge covers a stretch of 200 metres after the one before it.
inline constexpr int challengeStretch = 200;
inline constexpr std::string_view challengeStretchText = "200";
// The last milestone; from one metre past it there is nothing left to win.
inline constexpr int lastChallengeMilestone = challengeTable[challengeCount - 1].milestone;

// What the reward text reads beyond the last milestone.
inline constexpr std::string_view guestRewardTextBeyondLast = "+";
inline constexpr std::string_view accountRewardTextBeyondLast = "";

// The count-up text is the prefix followed by the points counted so far.
inline constexpr std::string_view countUpPrefix = "+ ";
// How long the finished count-up stays still before the bonus text animates.
inline constexpr float countUpRestSeconds = 1.0f;
// The animation controller the bonus text plays after that rest.
inline constexpr std::string_view bonusTextAnimation = "Animation/Text";

// Challenge n, 1 to 7 (callers keep n in range).
constexpr const ChallengeInfo& challengeInfo(int n) { return challengeTable[static_cast<std::size_t>(n - 1)]; }

constexpr int countSpeedOf(int n, Namespace ns) {
    const ChallengeInfo& info = challengeInfo(n);
    return ns == Namespace::guest ? info.guestCountSpeed : info.accountCountSpeed;
}

}  // namespace progress
