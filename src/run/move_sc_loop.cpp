// The run's frame: the fixed order of its steps, and the steps that belong to
// the loop itself (push-back, clock and distance, the new-record greeting).

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "progress/namespaced_keys.h"
#include "run/move_sc.h"
#include "run/run_clock.h"
#include "run/scene_refs.h"

namespace game {
namespace {

// Behind this x the player has been pushed back by an obstacle and walks
// forward again on its own.
constexpr float pushBackLine = -1.88f;
constexpr float pushBackSpeed = 2.0f;  // units per second

// The distance text blinks for four seconds when the best distance is reached.
constexpr float halfSeeThroughAt[] = {0.5f, 1.5f, 2.5f, 3.5f};
constexpr float opaqueAt[] = {1.0f, 2.0f, 3.0f, 4.0f};

}  // namespace

void move_sc::update() {
    rhinoRideUpkeep();
    resultsCountUp();
    pushBack();
    continueOfferUpkeep();
    countdowns();
    magnetFollowsPlayer();
    clockAndDistance();
    bonusCountUpFrame();
    challengeDisplay();
    storeDistanceAndGreetRecord();
    keyboardJump();
    endOfJumpAnimation();
}

void move_sc::pushBack() {
    platform::Transform& player = gameObject().transform();
    const platform::Vec3 at = player.position();
    if (at.x < pushBackLine) {
        thereIsCollision = true;
        player.setPosition({at.x + pushBackSpeed * time().deltaTime(), at.y, at.z});
    } else {
        thereIsCollision = false;
    }
}

void move_sc::clockAndDistance() {
    deathSign = alreadyDead2;
    if (!alreadyDead2) {
        timer += time().deltaTime();
        seconds = run_clock::withOneDecimal(timer);
        meterCounter = run_clock::metresOf(seconds);
    }
    refs::setText(theText, run_clock::shownMetres(meterCounter));
}

void move_sc::bonusCountUpFrame() { challenges_->countUpFrame(time().deltaTime()); }

void move_sc::challengeDisplay() {
    // The challenges read the distance the player sees.
    const platform::ui::Text* shown = theText.get();
    const std::optional<int> d = shown != nullptr ? progress::readShownDistance(shown->text())
                                                  : std::optional<int>(run_clock::wholeMetres(meterCounter));
    if (d) challenges_->displayAndAward(*d);
}

void move_sc::storeDistanceAndGreetRecord() {
    platform::PrefsStore& keys = store();
    const int distance = run_clock::wholeMetres(meterCounter);
    progress::writeLive(keys, progress::Quantity::runDistance, distance);

    const int best = progress::readLive(keys, progress::Quantity::bestDistance);
    if (distance != best || best <= 0 || refs::isShown(gameOverPanel) || deathBeatOn_) return;
    // Every frame on the record metre greets again: the sound starts over and
    // another set of blinks begins, as the record is passed.
    refs::play(victorySound);
    refs::show(newRecordTxt, true);
    for (float delay : halfSeeThroughAt) startTask(Wait5(delay));
    for (float delay : opaqueAt) startTask(Wait4(delay));
}

platform::Task move_sc::Wait5(float delay) {
    co_await wait(delay);
    refs::setColor(theText, platform::Color::white(0.5f));
}

platform::Task move_sc::Wait4(float delay) {
    co_await wait(delay);
    refs::setColor(theText, platform::Color::white());
}

}  // namespace game
