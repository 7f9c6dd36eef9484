#pragma once
// The run's challenge widgets as the challenge logic sees them.
//
// The player controller owns the widgets (the panel `bonusImg`, the texts
// `bonusText`, `neededDistance`, `neededDistanceM` and `theBounsText`, the bar
// `yourSlider`, the sound `countingScore`, the animator of "winningTxt" and the
// point counter `ScoreText`) and implements this interface by forwarding each
// call to its widget. ChallengeTracker decides what they show; the widgets only
// show it. Calls come in the order the frame makes them, so a sound or a task
// started by one call is never lost the way a copied snapshot of state would
// lose it.

#include <string_view>

namespace progress {

class ChallengePanelView {
public:
    virtual ~ChallengePanelView() = default;

    // `bonusImg`: shown or hidden.
    virtual void showPanel(bool shown) = 0;
    // `bonusText`: the reward of the next challenge ("+500"), "+" or empty.
    virtual void setRewardText(std::string_view text) = 0;
    // `neededDistance`: "200" within a stretch, or a milestone ("600"), or empty.
    virtual void setNeededDistance(std::string_view text) = 0;
    // `neededDistanceM`: only ever emptied.
    virtual void clearNeededDistanceM() = 0;
    // `yourSlider`: the share of the stretch covered, 0 to 1.
    virtual void setBar(float fraction) = 0;

    // `theBounsText`: the count-up of an awarded bonus ("+ 250").
    virtual void setCountUpText(std::string_view text) = 0;
    // `countingScore`.
    virtual void playCountingSound() = 0;
    virtual void stopCountingSound() = 0;
    // Sets the animator of "winningTxt" to no controller.
    virtual void removeWinningTextController() = 0;
    // Starts the task `Wait11(seconds)`: after `seconds` of scaled game time it
    // loads the controller bonusTextAnimation ("Animation/Text") into the
    // animator of "winningTxt".
    virtual void startWait11(float seconds) = 0;

    // `ScoreText`: the live point total after a bonus.
    virtual void showPoints(int total) = 0;
};

}  // namespace progress
