// What the player does when a trigger starts touching it: the table of every
// tag the player reacts to, and the two deaths (by a hazard, by a fall into
// the death zone). A contact can match several rows (a camel starts running
// and carries the player); each row is tested on its own, in order.

#include <array>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics2d.h"
#include "run/hazard_tags.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {
namespace {

// The layers of the level's pieces and of the player; their collisions are
// switched off at the first contact of the run.
constexpr int levelLayer = 3;
constexpr int defaultLayer = 0;
constexpr float deathHopImpulse = 18.5f;

bool isRiddenTag(std::string_view tag) { return tag == "boat" || tag == "camel" || tag == "horse"; }

void loadAnimalController(const platform::Contact& contact, std::string_view controller) {
    if (platform::GameObject* animal = contact.other.get()) {
        if (auto* animator = animal->getComponent<platform::render::Animator>()) animator->setController(controller);
    }
}

}  // namespace

void move_sc::onTriggerEnter(const platform::Contact& contact) {
    // Noted before anything below changes it: the hazard's own handler may run
    // after this one and must see the player as the contact found it.
    if (contactFrame_ != time().frameCount()) {
        contactFrame_ = time().frameCount();
        contactsThisFrame_.clear();
    }
    contactsThisFrame_.push_back({contact.other.get(), alreadyDead, superPowerOn});

    const std::string& tag = contact.otherTag;
    platform::physics::ignoreLayerCollision(engine(), levelLayer, defaultLayer);

    if (tag == "nut") {
        refs::play(playSound);
        destroy(contact.other);
    }
    if (tag == "jewel") {
        refs::play(jewelSound);
        destroy(contact.other);
    }
    if (tag == "stopParticle") refs::show(theParticle, false);
    if (tag == "startParticle") refs::show(theParticle, true);
    if (tag == "camel") loadAnimalController(contact, "Animation/3");
    if (tag == "horse") loadAnimalController(contact, "Animation/4");
    if (tag == "Ground") {
        onBoat = 0;
        if (!deathSign) {
            if (platform::render::Animator* animator = anim.get()) animator->setSpeed(1.0f);
            dressPlayer();
        }
    }
    if (tag == "magnet") pickUpMagnet(contact);
    if (tag == "superPower") pickUpSuperPower(contact);
    if (tag == "ice") {
        onBoat = 1;
        showStandingSprite();
        isGrounded = false;  // no jump from ice
    }
    if (isRiddenTag(tag) || tag == "land") {
        onBoat = 1;
        showStandingSprite();
    }
    if (isHazardTag(tag) && contact.otherSortingOrder == lethalSortingOrder) {
        if (!superPowerOn && !alreadyDead)
            dieByHazard(contact);
        else
            destroy(contact.other);  // the super power or the rhino smashes it
    }
    if (tag == "deathPoint") fallToDeath();
}

bool move_sc::contactCountsForAds(const platform::GameObject& hazard) const {
    if (contactFrame_ == time().frameCount()) {
        // The latest note for this hazard: the player has handled it already.
        for (auto it = contactsThisFrame_.rbegin(); it != contactsThisFrame_.rend(); ++it)
            if (it->other == &hazard) return !it->alreadyDead && !it->superPowerOn;
    }
    return !alreadyDead && !superPowerOn;
}

void move_sc::stopRunSounds() {
    refs::play(loseSound);
    refs::stop(countingScore);
    refs::stop(victorySound);
    refs::stop(superSound);
    refs::stop(magnetSound);
    // Run scenes without a rhino have no rhino sounds; the death goes on.
    if (!rhinoSound || !rhinoRun) platform::log::error("error");
    refs::stop(rhinoSound);
    refs::stop(rhinoRun);
}

void move_sc::endMagnetAndSuperDisplays() {
    refs::show(magnetImage, false);
    refs::show(superImage, false);
    refs::showObjectOf(magnetText, false);
    refs::showObjectOf(superText, false);
    refs::show(magnetBack, false);
    refs::show(superback, false);
    startSuperTimer = false;
    startMagnetTimer = false;
    // superPowerOn stays as it was. No hazard kills while it is on, so only a
    // fall can end a run with it on, and no continue follows a fall.
}

void move_sc::dieByHazard(const platform::Contact& hazard) {
    stopRunSounds();
    refs::stop(tikSound);
    refs::show(playerMagnet, false);
    endMagnetAndSuperDisplays();

    alreadyDead = true;
    alreadyDead2 = true;

    if (platform::physics::Rigidbody2D* rigidbody = body().get()) {
        rigidbody->setVelocity({rigidbody->velocity().x, 0.0f});
        rigidbody->addForce({0.0f, deathHopImpulse}, platform::physics::ForceMode2D::Impulse);
    }
    if (platform::render::Animator* animator = anim.get()) animator->removeController();
    if (const std::optional<int> c = character()) setSprite(deathSpriteOf(*c));

    refs::show(dizzyEffect, true);
    refs::play(dizzySound);
    theResults();
    destroy(hazard.other);
}

void move_sc::fallToDeath() {
    stopRunSounds();
    refs::stop(tikSound);
    endMagnetAndSuperDisplays();

    alreadyDead2 = true;
    theResults();
    refs::show(continueButton, false);
    diedFromDeath = 1;
    // A hop after a hazard death may end down here while the continue offer
    // is open: no continue after a fall, so the offer closes with it.
    refs::show(continuePanel, false);
    refs::stop(dizzySound);
}

}  // namespace game
