// The four power-ups: the magnet and the super power picked up in the level,
// the rhino ride and the slow-down used with their buttons. Each counts down
// on the run clock from the clock's value at its start, so a pause or a death
// freezes it and a continue lets it run on.

#include "platform/core/transform.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "run/camera_shake.h"
#include "run/move_sc.h"
#include "run/power_up_countdown.h"
#include "run/run_clock.h"
#include "run/scene_refs.h"

namespace game {
namespace {

// The magnet and rhino lengths are whole constants, while the super power and the slow-down count
// from the fields extraSuperTime and extraSlowTime, so their length can change from run to run.
constexpr int magnetSeconds = 15;
constexpr int rhinoSeconds = 15;
constexpr float extraMagnetRadius = 6.0f;
constexpr float shakeMagnitude = 0.05f;
// The magnet area stands ahead of the player.
constexpr float magnetAhead = 2.5f;
// The rhino carries the player at this height.
constexpr float rhinoRideHeight = 0.5f;

// The player's colliders on the rhino and on foot.
constexpr platform::Vec2 rhinoCapsuleSize{4.0f, 3.0f};
// Only the height differs from the on-foot offset: the taller capsule needs the ground sensor
// lower, and x stays the same.
constexpr platform::Vec2 rhinoSensorOffset{-0.4336464f, -1.66f};
// endRhinoRide() writes these values back instead of remembering what the player had before, so
// after a ride they are the on-foot shape whatever the scene set.
constexpr platform::Vec2 footCapsuleSize{1.241028f, 1.034666f};
constexpr platform::Vec2 footSensorOffset{-0.4336464f, -0.7438498f};

}  // namespace

// A second magnet during the first restarts the countdown and adds nothing to it: taken at clock
// 40 and again at 50, it ends near 65, not 70.
void move_sc::pickUpMagnet(const platform::Contact& pickUp) {
    refs::show(playerMagnet, true);
    if (progress::readLive(store(), progress::Quantity::extraMagnet) == 1) {
        if (platform::physics::CircleCollider2D* area = extraMagnetrigid.get()) {
            if (auto* circle = area->gameObject().getComponent<platform::physics::CircleCollider2D>())
                circle->setRadius(extraMagnetRadius);
        }
    }
    refs::play(magnetSound);
    destroy(pickUp.other);
    timerMagnetStart = timer;
    refs::show(magnetImage, true);
    refs::showObjectOf(magnetText, true);
    refs::show(magnetBack, true);
    // From the next call countdowns() redraws the remaining time, and it clears this flag when the
    // time is over.
    startMagnetTimer = true;
}

// Like the magnet, a second pick-up restarts the time from the current clock. The length is
// extraSuperTime, which setUp() raises to 20 seconds for a player who owns the upgrade.
void move_sc::pickUpSuperPower(const platform::Contact& pickUp) {
    refs::show(superEffect, true);
    refs::play(superSound);
    destroy(pickUp.other);
    // The shake is this controller's task: it ends with the run.
    if (CameraShake* shake = cameraShake.get()) startTask(shake->Shake(extraSuperTime, shakeMagnitude));
    superPowerOn = true;
    timerSuperStart = timer;
    refs::show(superImage, true);
    refs::showObjectOf(superText, true);
    refs::show(superback, true);
    startSuperTimer = true;
}

// Only starts the ride: it spends one, notes the clock and sets the rhino key to 1.
// rhinoRideUpkeep() reads that key every frame and does the dressing, so clearing the key
// elsewhere, as theResults() and restartWorld() do, stops the upkeep too.
void move_sc::moveRhino() {
    if (onBoat != 0) return;
    platform::PrefsStore& keys = store();
    if (progress::readLive(keys, progress::Quantity::rhinoRides) < 1) return;
    refs::play(rhinoSound);
    refs::play(rhinoRun);
    refs::showObjectOf(rhinoButton, false);
    platform::Transform& player = gameObject().transform();
    // Lifted once, at the start; the upkeep never sets the position again.
    player.setPosition({player.position().x, rhinoRideHeight, 0.0f});
    timerRhinoStart = timer;
    progress::addLive(keys, progress::Quantity::rhinoRides, -1);
    keys.setInt(progress::key::rhino, 1);
}

void move_sc::slowDownTimer() {
    platform::PrefsStore& keys = store();
    if (progress::readLive(keys, progress::Quantity::slowDowns) <= 0) return;
    refs::play(tikSound);
    slowPowerOn = true;
    timerSLowStart = timer;
    refs::show(slowImage, true);
    refs::showObjectOf(slowText, true);
    refs::show(slowback, true);
    startSlowTimer = true;
    // Hidden until the countdown ends, so a second press cannot spend another while one is
    // running.
    refs::showObjectOf(slowButton, false);
    progress::addLive(keys, progress::Quantity::slowDowns, -1);
    keys.setInt(progress::key::slowDown, 1);
}

// Runs first in the frame, before clockAndDistance() moves the clock, so it counts with the
// previous frame's time.
void move_sc::rhinoRideUpkeep() {
    if (store().getInt(progress::key::rhino) != 1) return;
    // Must come before driver() is called below, which can find its object only once a ride has
    // shown it.
    refs::show(driverImg, true);
    refs::show(rhinoImage, true);
    refs::showObjectOf(rhinoText, true);
    refs::show(rhinoBack, true);
    rhinoseconds = run_clock::twoDigits(countdown::wholeSecondsLeft(rhinoSeconds, timer, timerRhinoStart));
    refs::setText(rhinoText, rhinoseconds);
    // True for the whole ride although the player is alive; the run clock goes on because it stops
    // on alreadyDead2 instead.
    alreadyDead = true;

    // Loaded again every frame of the ride: a jump or a ground contact that
    // dressed the player as the character is overridden in the next frame.
    if (const std::optional<int> c = character()) {
        if (platform::render::Animator* animator = anim.get()) animator->setController("Animation/rhino");
        setSprite(*c == 0 ? newSpriteRhino : Sprite{});
        if (platform::GameObject* rider = driver()) {
            if (auto* renderer = rider->getComponent<platform::render::SpriteRenderer>())
                renderer->setSprite(standingSpriteOf(*c));
        }
    }
    // A ride cannot start on the boat, so this is one already under way when the boat came. It
    // replaces the look set just above with a still sprite.
    if (onBoat == 1) {
        if (platform::render::Animator* animator = anim.get()) animator->removeController();
        setSprite(newSpriteRhino);
    }
    if (platform::physics::CapsuleCollider2D* capsule = capsule_.get()) capsule->setSize(rhinoCapsuleSize);
    if (platform::physics::BoxCollider2D* sensor = groundCheckBox_.get()) sensor->setOffset(rhinoSensorOffset);

    // Kept last: endRhinoRide() restores the colliders and the look, and any step after it would
    // put the rhino's back. The test reads the same text the player sees.
    if (countdown::isOver(rhinoseconds)) endRhinoRide();
}

void move_sc::endRhinoRide() {
    refs::show(rhinoImage, false);
    refs::showObjectOf(rhinoText, false);
    refs::show(rhinoBack, false);
    if (platform::physics::BoxCollider2D* sensor = groundCheckBox_.get()) sensor->setOffset(footSensorOffset);
    if (platform::physics::CapsuleCollider2D* capsule = capsule_.get()) capsule->setSize(footCapsuleSize);
    alreadyDead = false;
    if (const std::optional<int> c = character()) {
        refs::show(driverImg, false);
        // dressPlayer() brings back the character's animation but also sets its run sprite, so the
        // standing sprite has to follow it.
        dressPlayer();
        setSprite(standingSpriteOf(*c));
    }
    platform::PrefsStore& keys = store();
    keys.setInt(progress::key::rhino, 0);
    refs::showObjectOf(rhinoButton, true);
    refs::setNumber(rhinoCounterText, progress::readLive(keys, progress::Quantity::rhinoRides));
    refs::stop(rhinoSound);
    refs::stop(rhinoRun);
}

// The three countdowns are independent and may overlap. Each works from the clock less its start:
// a magnet taken at 30 has 3 seconds left at 42. While the clock stands still, so do they.
void move_sc::countdowns() {
    if (startMagnetTimer) {
        magnetseconds = run_clock::twoDigits(countdown::wholeSecondsLeft(magnetSeconds, timer, timerMagnetStart));
        refs::setText(magnetText, magnetseconds);
        if (countdown::isOver(magnetseconds)) {
            refs::show(playerMagnet, false);
            refs::show(magnetImage, false);
            refs::showObjectOf(magnetText, false);
            refs::show(magnetBack, false);
            startMagnetTimer = false;
        }
    }
    if (startSuperTimer) {
        superseconds = run_clock::twoDigits(countdown::secondsLeft(extraSuperTime, timer, timerSuperStart));
        refs::setText(superText, superseconds);
        if (countdown::isOver(superseconds)) {
            superPowerOn = false;
            refs::show(superEffect, false);
            refs::show(superImage, false);
            refs::showObjectOf(superText, false);
            refs::show(superback, false);
            startSuperTimer = false;
        }
    }
    if (startSlowTimer) {
        slowseconds = run_clock::twoDigits(countdown::secondsLeft(extraSlowTime, timer, timerSLowStart));
        refs::setText(slowText, slowseconds);
        if (countdown::isOver(slowseconds)) {
            refs::stop(tikSound);
            slowPowerOn = false;
            refs::show(slowImage, false);
            refs::showObjectOf(slowText, false);
            refs::show(slowback, false);
            // The button returns even when none are left; slowDownTimer() then returns before it
            // plays or spends anything.
            refs::showObjectOf(slowButton, true);
            platform::PrefsStore& keys = store();
            refs::setNumber(slowDownText, progress::readLive(keys, progress::Quantity::slowDowns));
            startSlowTimer = false;
            keys.setInt(progress::key::slowDown, 0);
        }
    }
}

// Runs with or without an active magnet, so the area is already in place when a pick-up shows it.
// It follows pushBack() in the frame and takes the corrected position: a player at x 1.0 puts it
// at 3.5.
void move_sc::magnetFollowsPlayer() {
    platform::GameObject* area = playerMagnet.get();
    if (area == nullptr) return;
    const platform::Vec3 at = gameObject().transform().position();
    area->transform().setPosition({at.x + magnetAhead, at.y, 0.0f});
}

}  // namespace game
