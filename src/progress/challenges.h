#pragma once
// The challenges during a run: the import of the chosen world's state at the
// run's set-up, the panel that shows the next challenge's reward and the
// distance still to go, the award at each milestone and the count-up of the
// awarded bonus.
//
// The player controller `move_sc` owns one tracker and only forwards to it:
//
//   set-up, step 4:    tracker.importChallenges();
//   loop, step 8:      tracker.countUpFrame(frameSeconds);
//   loop, step 9:      if (auto d = readShownDistance(theText)) tracker.displayAndAward(*d);
//   bonusNuts(num):    tracker.bonusNuts(num);
//   MoveSlider(num):   tracker.moveSlider(num);
//
// and implements ChallengePanelView on its widgets (challenge_panel_view.h),
// including the task Wait11 that the end of a count-up asks for.
//
// Every decision reads the store afresh: "asGuest" for the namespace,
// "selectedworld", "justStarted" and the done and fresh keys of each challenge,
// so a phase of the frame sees what the phases before it stored.

#include "platform/store/prefs_store.h"
#include "progress/challenge_count_up.h"
#include "progress/challenge_panel_view.h"

#include <optional>
#include <string_view>

namespace progress {

// The distance shown in the run's distance text, as whole metres; nothing when
// the text is not a plain whole number.
std::optional<int> readShownDistance(std::string_view shownText);

class ChallengeTracker {
public:
    ChallengeTracker(platform::PrefsStore& store, ChallengePanelView& view) : store_(store), view_(view) {}

    // The seven done keys of the live namespace from the codes' digit of the
    // chosen world; a code with no digit for it (an absent code reads 0) counts
    // as open there.
    void importChallenges();

    // One frame of the bonus count-up (only while one runs). Returns true on
    // the frame it ends, the frame that starts Wait11.
    bool countUpFrame(float frameSeconds);

    // The challenge display and awards for the shown distance `d`, in its four
    // phases: the hint at the start of a stretch, the award at a milestone, the
    // progress within the stretch, the starting hint when the first challenges
    // were done in earlier runs.
    void displayAndAward(int d);

    // Adds `num` to the live points at once and shows the new total; returns it.
    int bonusNuts(int num);

    // The bar set from outside (a control or an animation of the scene).
    void moveSlider(float num) { view_.setBar(num); }

    const ChallengeCountUp& countUp() const { return countUp_; }

private:
    void showStretchStart(int d);
    void showProgressWithinStretch(int d);
    void awardAtMilestone(int d);
    void showEarlierRunsHint(int d);

    void award(int n);
    void showNextInStretch(int n);
    void clearPanelTexts();

    int done(int n) const;
    int fresh(int n) const;
    int started() const;
    void endStart();

    platform::PrefsStore& store_;
    ChallengePanelView& view_;
    ChallengeCountUp countUp_;
};

}  // namespace progress
