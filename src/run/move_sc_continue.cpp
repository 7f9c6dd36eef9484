// The continue offer after a hazard death: 5 diamonds to go on from where the
// player lies, a rewarded video worth 10 diamonds for a player short of them,
// and 3 seconds of blinking invulnerability after the continue.

#include "hub/ads/rewarded_ad_script.h"
#include "platform/core/time.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "run/ad_calls.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {
namespace {

// A player with this many diamonds or fewer is offered a video.
constexpr int videoOfferedUpTo = 4;
constexpr float invulnerableSeconds = 3.0f;
constexpr float opaqueBlinksAt[] = {0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f};
constexpr float halfBlinksAt[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
constexpr platform::Color halfSeeThrough = platform::Color::white(0.5f);

}  // namespace

void move_sc::goToContinue() {
    platform::PrefsStore& keys = store();
    if (progress::readLive(keys, progress::Quantity::diamonds) <= videoOfferedUpTo) ads::loadRewardedVideo(*this);
    refs::play(clickSound);
    refs::show(continuePanel, true);
    keys.setInt(progress::key::adLoaded, 0);
    refs::show(DiamondImageContinue, false);
    refs::show(buyText, true);
}

void move_sc::continueOfferUpkeep() {
    platform::PrefsStore& keys = store();
    const int diamonds = progress::readLive(keys, progress::Quantity::diamonds);
    const int adLoaded = keys.getInt(progress::key::adLoaded);
    if (adLoaded == 1 && diamonds <= videoOfferedUpTo) {
        refs::show(buyDiamondsButton, true);
        refs::show(buyDiamondsButtonLoading, false);
    } else if (adLoaded == 0 && diamonds <= videoOfferedUpTo) {
        refs::show(buyDiamondsButton, false);
        refs::show(buyDiamondsButtonLoading, true);  // a video is on its way
    } else if (adLoaded == 0) {
        refs::show(buyDiamondsButton, false);
        refs::show(buyDiamondsButtonLoading, false);
    }

    if (keys.getInt(progress::key::RewardDone) == 1) {
        refs::show(sorryText, false);
        refs::show(buyDiamondsButton, false);
        refs::show(buyDiamondsButtonLoading, true);
        jewelScore = progress::addLive(keys, progress::Quantity::diamonds, hub::videoRewardDiamonds);
        keys.setInt(progress::key::RewardDone, 0);
        refs::setNumber(jewelScoreText, jewelScore);
    }
}

void move_sc::buyContinue() {
    refs::play(clickSound);
    platform::PrefsStore& keys = store();
    // After a fall there is nothing to continue from (the offer is closed by
    // the fall; this only guards a press that came in the same frame).
    if (diedFromDeath != 0) return;
    if (progress::readLive(keys, progress::Quantity::diamonds) < continuePrice) {
        refs::show(buyText, false);
        refs::show(sorryText, true);
        return;
    }
    if (startSlowTimer) refs::play(tikSound);
    if (keys.getInt(progress::key::AdCounter) == 1) ads::requestInterstitial(*this);

    alreadyDead2 = false;  // the clock and the world move again; alreadyDead stays
    progress::addLive(keys, progress::Quantity::diamonds, -continuePrice);
    bestDistanceScore = progress::readLive(keys, progress::Quantity::bestDistance);
    refs::setNumber(bestDistanceScoreText, bestDistanceScore);
    refs::show(continuePanel, false);
    time().setTimeScale(1.0);

    startTask(Wait(invulnerableSeconds));
    for (float delay : opaqueBlinksAt) startTask(Wait2(delay));
    for (float delay : halfBlinksAt) startTask(Wait3(delay));
    setPlayerColor(halfSeeThrough);

    // The result buttons still on their way would pop up over the run.
    for (const platform::TaskHandle handle : resultButtonTasks_) stopTask(handle);
    resultButtonTasks_.clear();
    refs::show(moreGamesButton, false);
    refs::show(restartButton, false);
    refs::show(mainMenuButton, false);
    refs::show(continueButton, false);
    refs::show(gameOverPanel, false);
    refs::show(topPanel, true);
    jewelScore = progress::readLive(keys, progress::Quantity::diamonds);
    refs::setNumber(jewelScoreText, jewelScore);

    refs::show(sorryText, false);
    refs::show(DiamondImageContinue, true);
    refs::show(dizzyEffect, false);
    refs::stop(dizzySound);
    dressPlayer();
    refs::show(highscoreImgObj, false);
}

void move_sc::cancelButton() {
    refs::play(clickSound);
    refs::show(continuePanel, false);
    refs::show(sorryText, false);
    refs::show(DiamondImageContinue, true);
}

// The continue's tasks run to their end whatever happens meanwhile: a death
// within the 3 seconds does not cancel them.
platform::Task move_sc::Wait(float delay) {
    co_await wait(delay);
    alreadyDead = false;
    setPlayerColor(platform::Color::white());
}

platform::Task move_sc::Wait2(float delay) {
    co_await wait(delay);
    setPlayerColor(platform::Color::white());
}

platform::Task move_sc::Wait3(float delay) {
    co_await wait(delay);
    setPlayerColor(halfSeeThrough);
}

}  // namespace game
