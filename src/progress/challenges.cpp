/*
 * Drives the challenge panel and the awards from the distance shown on screen. Each
 * displayAndAward call runs four phases in a fixed order, and these pass results on through the
 * store, not through return values: an award or a progress display clears "justStarted", which
 * silences the earlier-runs hint later in the same call. The bonus count-up runs apart from this:
 * award arms it, and countUpFrame moves it on.
 */
#include "progress/challenges.h"

#include "progress/challenge_award.h"
#include "progress/challenge_codes.h"
#include "progress/challenge_table.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

#include <charconv>

namespace progress {
namespace {

// The first metre of the stretch that leads to challenge n.
constexpr int stretchStartOf(int n) { return challengeStretch * (n - 1) + 1; }

// Both operands become float before the division: 50 of 200 gives 0.25, where integer division
// would give 0.
float share(int covered, int length) { return static_cast<float>(covered) / static_cast<float>(length); }

}  // namespace

std::optional<int> readShownDistance(std::string_view shownText) {
    if (shownText.empty()) return std::nullopt;
    int metres = 0;
    const char* const end = shownText.data() + shownText.size();
    // from_chars skips no leading space, and the comparison of stop with end refuses trailing
    // text, so " 200" and "200m" both give nothing; a number too large for int comes back as an
    // error.
    const auto [stop, error] = std::from_chars(shownText.data(), end, metres);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return metres;
}

void ChallengeTracker::importChallenges() { progress::importChallenges(store_); }

bool ChallengeTracker::countUpFrame(float frameSeconds) { return countUp_.advance(frameSeconds, view_); }

void ChallengeTracker::displayAndAward(int d) {
    showStretchStart(d);
    awardAtMilestone(d);
    showProgressWithinStretch(d);
    showEarlierRunsHint(d);
}

int ChallengeTracker::bonusNuts(int num) {
    const int total = addLive(store_, Quantity::points, num);
    view_.showPoints(total);
    return total;
}

// Phase A: at most one case applies, each at its own distance.
void ChallengeTracker::showStretchStart(int d) {
    if (d == 0) {
        if (done(1) == 0) {
            view_.showPanel(true);
            view_.setRewardText(challengeInfo(1).rewardText);
            view_.setNeededDistance(challengeStretchText);
        }
        return;
    }
    if (d == lastChallengeMilestone + 1) {
        view_.setBar(0.0f);
        view_.showPanel(false);
        clearPanelTexts();
        return;
    }
    for (int n = 2; n <= challengeCount; ++n) {
        // Challenge 2 matches at 201 metres and challenge 3 at 401, and only while "justStarted"
        // is still 1.
        if (d == stretchStartOf(n) && done(n) == 0 && started() == 1) {
            view_.setBar(0.0f);
            showNextInStretch(n);
            return;
        }
    }
}

// Phase B: a milestone shown exactly, its challenge still open.
void ChallengeTracker::awardAtMilestone(int d) {
    for (int n = 1; n <= challengeCount; ++n) {
        // The done test is the sole guard against paying again while the same distance stays on
        // screen, so recordCompletion has to store the done key.
        if (d == challengeInfo(n).milestone && done(n) == 0) {
            award(n);
            return;
        }
    }
}

void ChallengeTracker::award(int n) {
    const ChallengeInfo& info = challengeInfo(n);
    recordCompletion(store_, n);
    bonusNuts(info.bonus);

    view_.playCountingSound();
    // The bonus is already in the total; this only paces the display. Challenge 2 counts 1000
    // points at 700 per second for a guest, about 1.4 seconds. An award during a running count
    // restarts it from 0 with the new bonus.
    countUp_.start(info.bonus, countSpeedOf(n, liveNamespace(store_)));
    view_.removeWinningTextController();

    // Without this, phase D of the same call could overwrite the reward text set below.
    endStart();
    if (n < challengeCount) {
        view_.setRewardText(challengeInfo(n + 1).rewardText);
        view_.setNeededDistance(challengeStretchText);
    } else {
        clearPanelTexts();
        view_.showPanel(false);
    }
}

// Phase C: every case is tested; the distance ranges keep them apart.
void ChallengeTracker::showProgressWithinStretch(int d) {
    if (d <= challengeStretch && done(1) == 0) {
        view_.showPanel(true);
        view_.setBar(share(d, challengeStretch));
        endStart();
        view_.setRewardText(challengeInfo(1).rewardText);
        view_.setNeededDistance(challengeStretchText);
    }
    for (int n = 2; n <= challengeCount; ++n) {
        // The fresh key of the challenge before must be 1, so a stretch whose predecessor was done
        // in an earlier run is left to phase D.
        if (d >= stretchStartOf(n) && d <= challengeInfo(n).milestone && done(n) == 0 && fresh(n - 1) == 1) {
            view_.showPanel(true);
            // The bar covers this stretch alone: at 250 metres challenge 2 has 250 - 200 = 50 of
            // 200, a bar of 0.25.
            view_.setBar(share(d - challengeStretch * (n - 1), challengeStretch));
            endStart();
            view_.setRewardText(challengeInfo(n).rewardText);
            view_.setNeededDistance(challengeStretchText);
        }
    }
    if (d >= lastChallengeMilestone + 1) {
        // At 1401 metres phase A has just emptied the reward text; for a guest this puts "+" in
        // its place.
        view_.setRewardText(isGuest(store_) ? guestRewardTextBeyondLast : accountRewardTextBeyondLast);
        view_.setNeededDistance("");
        view_.clearNeededDistanceM();
    }
}

// Phase D: while the run has not started showing progress, a world whose first
// k challenges were done in earlier runs (and no later one) points at the
// milestone of challenge k + 1; a world with all seven done hides the panel.
void ChallengeTracker::showEarlierRunsHint(int d) {
    if (started() != 1) return;
    int leadingDone = 0;
    while (leadingDone < challengeCount && done(leadingDone + 1) == 1) ++leadingDone;
    if (leadingDone == challengeCount) {
        view_.showPanel(false);
        clearPanelTexts();
        return;
    }
    if (leadingDone == 0) return;
    // A later challenge already done leaves a gap in the sequence, and the panel then stays as it
    // is.
    for (int n = leadingDone + 1; n <= challengeCount; ++n) {
        if (done(n) != 0) return;
    }
    const ChallengeInfo& next = challengeInfo(leadingDone + 1);
    view_.setRewardText(next.rewardText);
    view_.setNeededDistance(next.milestoneText);
    view_.showPanel(true);
    // Here the bar runs from the start of the run to the milestone. With challenges 1 and 2 done,
    // the target is 600, so 150 metres give 0.25. "justStarted" stays 1, so the hint is renewed at
    // each call until another phase clears it.
    view_.setBar(share(d, next.milestone));
}

void ChallengeTracker::showNextInStretch(int n) {
    view_.showPanel(true);
    view_.setRewardText(challengeInfo(n).rewardText);
    view_.setNeededDistance(challengeStretchText);
}

void ChallengeTracker::clearPanelTexts() {
    view_.setRewardText("");
    view_.setNeededDistance("");
    view_.clearNeededDistanceM();
}

int ChallengeTracker::done(int n) const { return readLive(store_, Family::challengeDone, n); }
int ChallengeTracker::fresh(int n) const { return readLive(store_, Family::challengeFresh, n); }
int ChallengeTracker::started() const { return store_.getInt(key::justStarted); }
void ChallengeTracker::endStart() { store_.setInt(key::justStarted, 0); }

}  // namespace progress
