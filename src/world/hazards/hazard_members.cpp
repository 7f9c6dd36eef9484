#include "world/hazards/hazard_members.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using Rules = Hazard::Rules;
using Glide = Hazard::Glide;

constexpr std::string_view activation = "nutIntial";
constexpr std::string_view activation2 = "nutInital2";
constexpr std::string_view endOfTile = "deathPointEndTile";
constexpr std::string_view deathZone = "deathPoint";

// The kinds that start with their sound at the activation zone and then glide
// or stand, removed at the end of their tile.
constexpr Rules glider(Glide glide, float speed, bool countsForAds) {
    Rules r;
    r.startTag = activation;
    r.glide = glide;
    r.glideSpeed = speed;
    r.removalTags = {endOfTile, {}};
    r.countsForAds = countsForAds;
    return r;
}

// The kinds thrown by an impulse at their start, removed at either kill zone.
constexpr Rules thrown(std::string_view startTag, platform::Vec2 impulse, bool playsSound, bool countsForAds) {
    Rules r;
    r.startTag = startTag;
    r.playsSound = playsSound;
    r.throws = true;
    r.impulse = impulse;
    r.removalTags = {endOfTile, deathZone};
    r.countsForAds = countsForAds;
    return r;
}

// The objects that fall or rise when the player touches them, and go 40 s
// after their first frame whether touched or not.
constexpr Rules touchedBy(Glide glide) {
    Rules r;
    r.startTag = "Player";
    r.playsSound = false;
    r.glide = glide;
    r.glideSpeed = 3.0f;
    r.removalDelay = 40.0f;
    r.timedFrom = Hazard::TimedFrom::firstFrame;
    return r;
}

constexpr Rules ballRules = [] {
    Rules r;  // started by landing on the ground, again at every landing
    r.startsOnGroundCollision = true;
    r.throws = true;
    r.impulse = {-0.5f, 10.0f};
    r.removalTags = {endOfTile, deathZone};
    r.countsForAds = true;
    return r;
}();
constexpr Rules bananaRules = [] {
    Rules r = thrown(activation2, {-3.0f, -2.0f}, false, true);
    r.releasesConstraints = true;  // it hangs frozen on its tree until then
    return r;
}();
constexpr Rules batRules = glider(Glide::left, 5.0f, true);
constexpr Rules bearRules = glider(Glide::left, 6.0f, true);
constexpr Rules standingBearRules = glider(Glide::none, 0.0f, true);
constexpr Rules caveManRules = glider(Glide::left, 5.0f, true);
constexpr Rules runningCaveManRules = [] {
    Rules r = glider(Glide::none, 0.0f, true);  // its run is its own move()
    r.startTag = "objectInitial2";
    return r;
}();
constexpr Rules deathRules = [] {
    Rules r;  // never starts, never leaves by itself
    r.playsSound = false;
    r.countsForAds = true;
    return r;
}();
constexpr Rules dolphinRules = [] {
    Rules r = thrown(activation2, {-5.0f, 0.25f}, false, false);
    r.switchesCapsuleOff = true;
    return r;
}();
constexpr Rules eagleRules = glider(Glide::left, 5.0f, true);  // the speed is theSpeed
constexpr Rules fallingRules = touchedBy(Glide::down);
constexpr Rules fireRules = [] {
    Rules r = glider(Glide::up, 2.0f, true);
    r.removalDelay = 10.0f;
    r.timedFrom = Hazard::TimedFrom::start;
    return r;
}();
constexpr Rules fireBallRules = thrown(activation2, {-5.0f, 17.2f}, true, true);
constexpr Rules monkeyRules = [] {
    Rules r = glider(Glide::none, 0.0f, false);
    r.removalTags = {};
    return r;
}();
constexpr Rules raisingRules = touchedBy(Glide::up);
constexpr Rules rockRules = [] {
    Rules r = glider(Glide::left, 6.0f, true);
    r.startSetsMoving = false;  // rocks keep their place: see hazard_members.h
    return r;
}();
constexpr Rules seagullRules = glider(Glide::left, 6.0f, false);

}  // namespace

ballMovement::ballMovement() : Hazard(ballRules) {}
bananaMovement::bananaMovement() : Hazard(bananaRules) {}
batMovement::batMovement() : Hazard(batRules) {}
bearMovement::bearMovement() : Hazard(bearRules) {}
bearMovement1::bearMovement1() : Hazard(standingBearRules) {}
caveManMovement::caveManMovement() : Hazard(caveManRules) {}
caveManMovement1::caveManMovement1() : Hazard(runningCaveManRules) {}
deathMovement::deathMovement() : Hazard(deathRules) {}
dolphinMovement::dolphinMovement() : Hazard(dolphinRules) {}
eagleMOvement::eagleMOvement() : Hazard(eagleRules) {}
fallingMovement::fallingMovement() : Hazard(fallingRules) {}
fireMovement::fireMovement() : Hazard(fireRules) {}
fireMovement1::fireMovement1() : Hazard(fireBallRules) {}
monkeyMovement::monkeyMovement() : Hazard(monkeyRules) {}
raisingMovement::raisingMovement() : Hazard(raisingRules) {}
rockMovement::rockMovement() : Hazard(rockRules) {}
seagullMovement::seagullMovement() : Hazard(seagullRules) {}

void caveManMovement1::startExtras() {
    if (auto* sprite = gameObject().getComponent<platform::render::SpriteRenderer>())
        sprite->setSortingOrder(deadlySortingOrder);
    if (auto* capsule = gameObject().getComponent<platform::physics::CapsuleCollider2D>()) capsule->setEnabled(true);
}

void caveManMovement1::move(float deltaTime) {
    transform().translate({run_.bandSpeed() * deltaTime, 0.0f, 0.0f}, platform::Space::self);
}

}  // namespace game
