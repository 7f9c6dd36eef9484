/*
 * Runs the shared life of a hazard from its Rules. Contacts lead to startNow, to destruction or to
 * the ad counter; startNow performs the start actions and normally sets startMoving, which lets
 * update call move each frame. Kinds vary the behaviour through the rules and by overriding
 * glideSpeed, startExtras and move.
 */
#include "world/hazards/hazard.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "world/hazards/ad_counter.h"

namespace game {

void Hazard::update() {
    // A timed hazard asks for its removal once; asking again every frame, as
    // the earliest request decides, would change nothing.
    if (rules_.removalDelay > 0.0f && !removalAsked_ &&
        (rules_.timedFrom == TimedFrom::firstFrame || startMoving)) {
        // With TimedFrom::start the delay runs from the first update that sees startMoving set,
        // not from the contact itself.
        removalAsked_ = true;
        destroy(gameObject(), rules_.removalDelay);
    }
    if (startMoving) move(time().deltaTime());
}

void Hazard::move(float deltaTime) {
    // The step follows the hazard's own axes, so a rotated hazard glides along its rotation. A
    // speed of 4 over 0.02 s moves it 0.08.
    const float step = glideSpeed() * deltaTime;
    switch (rules_.glide) {
        case Glide::none: return;
        case Glide::left: transform().translate({-step, 0.0f, 0.0f}, platform::Space::self); return;
        case Glide::up: transform().translate({0.0f, step, 0.0f}, platform::Space::self); return;
        case Glide::down: transform().translate({0.0f, -step, 0.0f}, platform::Space::self); return;
    }
}

void Hazard::onTriggerEnter(const platform::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if (!rules_.startTag.empty() && tag == rules_.startTag) {
        startNow();
    } else if (isRemovalTag(tag)) {
        destroy(gameObject());
    } else if (tag == "Player" && rules_.countsForAds) {
        countHazardContactWithPlayer(*this);
    }
}

void Hazard::onCollisionEnter(const platform::Contact& contact) {
    // The ball is thrown up again at every landing, so it bounces.
    if (rules_.startsOnGroundCollision && contact.otherTag == "Ground") startNow();
}

void Hazard::startNow() {
    if (rules_.playsSound)
        if (auto* sound = playSound.get()) sound->play();
    if (rules_.throws || rules_.releasesConstraints) {
        auto* body = gameObject().getComponent<platform::physics::Rigidbody2D>();
        // A missing body costs only the release and the throw; the remaining start actions still
        // run.
        if (body == nullptr) {
            platform::log::warning(typeName() + " \"" + gameObject().name() + "\" has no rigid body to throw");
        } else {
            // Constraints are released first, since they could otherwise hold the body against the
            // impulse.
            if (rules_.releasesConstraints) body->releaseConstraints();
            if (rules_.throws) body->addForce(rules_.impulse, platform::physics::ForceMode2D::Impulse);
        }
    }
    if (rules_.switchesCapsuleOff)
        if (auto* capsule = gameObject().getComponent<platform::physics::CapsuleCollider2D>())
            capsule->setEnabled(false);
    // The extras run before startMoving is set, so on a first start an override still finds it
    // false.
    startExtras();
    if (rules_.startSetsMoving) startMoving = true;
}

bool Hazard::isRemovalTag(std::string_view tag) const {
    for (std::string_view removal : rules_.removalTags)
        if (!removal.empty() && tag == removal) return true;
    return false;
}

void Hazard::describe(nlohmann::json& out) const { out["startMoving"] = startMoving; }

}  // namespace game
