// The challenge panel's widgets. The challenge tracker (progress/challenges.h)
// decides what the panel shows; the controller only puts it on its widgets.

#include "progress/challenge_table.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {

// Forwards to the tracker, which calls back through the panel methods below; challenges_ must
// already hold one, since dereferencing an empty optional is undefined.
void move_sc::bonusNuts(int num) { challenges_->bonusNuts(num); }

void move_sc::MoveSlider(float num) { challenges_->moveSlider(num); }

void move_sc::showPanel(bool shown) { refs::show(bonusImg, shown); }

void move_sc::setRewardText(std::string_view text) { refs::setText(bonusText, std::string(text)); }

void move_sc::setNeededDistance(std::string_view text) { refs::setText(neededDistance, std::string(text)); }

void move_sc::clearNeededDistanceM() { refs::setText(neededDistanceM, std::string()); }

void move_sc::setBar(float fraction) {
    if (platform::ui::Slider* bar = yourSlider.get()) bar->setValue(fraction);
}

void move_sc::setCountUpText(std::string_view text) { refs::setText(theBounsText, std::string(text)); }

// Shares its source with stopRunSounds, so a death also silences a bonus count-up.
void move_sc::playCountingSound() { refs::play(countingScore); }

void move_sc::stopCountingSound() { refs::stop(countingScore); }

void move_sc::removeWinningTextController() {
    if (platform::render::Animator* animator = winningTextAnimator().get()) animator->removeController();
}

// Returns at once; the handle is not kept in resultButtonTasks_, so buying a continue does not
// cancel this task.
void move_sc::startWait11(float delay) { startTask(Wait11(delay)); }

// Sets the field and the counter together, so components reading storedScore agree with the
// screen; nothing is saved here.
void move_sc::showPoints(int total) {
    storedScore = total;
    refs::setNumber(ScoreText, total);
}

platform::Task move_sc::Wait11(float delay) {
    co_await wait(delay);
    // Looked up only after the wait, so an animator gone by then is skipped.
    if (platform::render::Animator* animator = winningTextAnimator().get())
        animator->setController(progress::bonusTextAnimation);
}

}  // namespace game
