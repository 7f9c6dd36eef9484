#include "world/collectibles/nuts.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "progress/namespaced_keys.h"
#include "run/move_sc.h"

namespace game {

float nuts::speedUp(float now, float caughtAt) {
    // A nut caught at the very start of the game clock has no time to measure
    // its flight by; it flies at the plain speed instead of an endless one.
    if (!(caughtAt > 0.0f)) return 1.0f;
    return now / caughtAt;
}

void nuts::awake() {
    rb = gameObject().getComponent<platform::physics::Rigidbody2D>();
    anim = gameObject().getComponent<platform::render::Animator>();
}

void nuts::update() {
    if (!flyToCat) return;
    if (auto* animator = anim.get()) animator->removeController();
    const platform::GameObject* target = cat.get();
    platform::physics::Rigidbody2D* body = rb.get();
    if (target == nullptr || body == nullptr) return;
    const platform::Vec3 away = (transform().position() - target->transform().position()).normalized();
    const platform::Vec3 velocity = away * (-flightSpeed * speedUp(time().time(), timeStamp));
    body->setVelocity(velocity.xy());
}

void nuts::onTriggerEnter(const platform::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if (tag == "Player") {
        // Nothing here asks whether the player is alive: a nut touched in the
        // death hop still counts.
        if (platform::PrefsStore* keys = run_.store()) {
            scorePoints = progress::addLive(*keys, progress::Quantity::points, 1);
            if (move_sc* player = run_.player())
                if (auto* counter = player->ScoreText.get()) counter->setText(std::to_string(scorePoints));
        } else {
            platform::log::error("nut: no progress store; the point is lost");
        }
    }
    if (tag == "deathPoint") destroy(gameObject());
    if (tag == "playerMagnet") {
        timeStamp = time().time();
        cat = find("player");
        flyToCat = true;
    }
}

void nuts::describe(nlohmann::json& out) const {
    out["flyToCat"] = flyToCat;
    out["scorePoints"] = scorePoints;
}

}  // namespace game
