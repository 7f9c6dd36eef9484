// The end of a run: the results panel with the point total and the distance
// counting up, the best distance, the account's upload, and the result buttons
// appearing one after another.

#include <cmath>

#include "platform/core/time.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "run/move_sc.h"
#include "run/run_clock.h"
#include "run/scene_refs.h"

namespace game {
namespace {

constexpr float buttonInterval = 0.2f;  // seconds between two result buttons

long long rounded(float value) { return std::llround(static_cast<double>(value)); }

}  // namespace

void move_sc::theResults() {
    platform::PrefsStore& keys = store();
    keys.setInt(progress::key::rhino, 0);  // the rhino ride's upkeep ends here
    // The HUD goes at once: its pause and power-up buttons mean nothing to a
    // dead runner.
    refs::show(topPanel, false);

    storedScore = progress::readLive(keys, progress::Quantity::points);
    endNo2 = storedScore;
    endNo3 = run_clock::wholeMetres(meterCounter);

    if (progress::readLive(keys, progress::Quantity::runDistance) >
        progress::readLive(keys, progress::Quantity::bestDistance)) {
        progress::writeLive(keys, progress::Quantity::bestDistance, endNo3);
        highscorehappened = true;
    }
    refs::setNumber(gameOverBestDistance, progress::readLive(keys, progress::Quantity::bestDistance));
    uploadIfAccount();

    // A hop after a hazard death can end in a fall during the beat: the fall
    // stores its results again, and the one beat already running shows them.
    if (deathBeatOn_) return;
    deathBeatOn_ = true;
    deathBeatTask_ = startTask(DeathBeat(deathBeatSeconds));
}

platform::Task move_sc::DeathBeat(float delay) {
    co_await wait(delay);
    deathBeatTask_ = {};  // this task ends here; nothing left to stop
    endDeathBeat();
}

void move_sc::endDeathBeat() {
    if (!deathBeatOn_) return;
    deathBeatOn_ = false;
    if (deathBeatTask_ != platform::TaskHandle{}) stopTask(deathBeatTask_);
    deathBeatTask_ = {};
    refs::show(gameOverPanel, true);
    refs::play(countingScore);
    startNumber2 = 0.0f;
    startNumber3 = 0.0f;
    startCountingScore = true;
}

// The points count up in about a second whatever their size (the step is the
// total per second), then the distance does the same.
void move_sc::resultsCountUp() {
    const float step = time().deltaTime();
    if (startCountingScore) {
        startNumber2 += step * static_cast<float>(endNo2);
        const long long shown = rounded(startNumber2);
        refs::setNumber(gameOverScore, shown);
        if (shown > endNo2 || endNo2 == 0) {
            refs::setNumber(gameOverScore, endNo2);
            startCountingScore = false;
            startCountingDistance = true;
        }
    }
    if (startCountingDistance) {
        startNumber3 += step * static_cast<float>(endNo3);
        const long long shown = rounded(startNumber3);
        refs::setNumber(gameOverDistance, shown);
        if (shown > endNo3 || endNo3 == 0) {
            refs::stop(countingScore);
            resultButtonTasks_.push_back(startTask(WaitButtonDiamonds(buttonInterval)));
            refs::setNumber(gameOverDistance, endNo3);
            startCountingDistance = false;
            if (highscorehappened) {
                refs::show(highscoreImgObj, true);
                refs::play(highscoreImgObjstamp);
                highscorehappened = false;
            }
        }
    }
}

platform::Task move_sc::WaitButtonDiamonds(float delay) {
    co_await wait(delay);
    if (diedFromDeath == 0) refs::show(continueButton, true);
    refs::play(buttonAppearSound);
    resultButtonTasks_.push_back(startTask(WaitButtonmore(buttonInterval)));
}

platform::Task move_sc::WaitButtonmore(float delay) {
    co_await wait(delay);
    refs::show(moreGamesButton, true);
    refs::play(buttonAppearSound);
    resultButtonTasks_.push_back(startTask(WaitButtonMain(buttonInterval)));
}

platform::Task move_sc::WaitButtonMain(float delay) {
    co_await wait(delay);
    refs::show(mainMenuButton, true);
    refs::play(buttonAppearSound);
    resultButtonTasks_.push_back(startTask(WaitButtonrestart(buttonInterval)));
}

platform::Task move_sc::WaitButtonrestart(float delay) {
    co_await wait(delay);
    refs::show(restartButton, true);
    refs::play(buttonAppearSound);
}

}  // namespace game
