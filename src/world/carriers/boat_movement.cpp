/*
 * Moves a boat while startMoving is set. Trigger contacts set and clear that flag, and update only
 * reads it, scaling the band speed by the frame time.
 */
#include "world/carriers/boat_movement.h"

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "world/carriers/carrier_tags.h"

namespace game {

void boatMovement::update() {
    if (!startMoving) return;
    transform().translate({run_.bandSpeed() * time().deltaTime(), 0.0f, 0.0f}, platform::Space::self);
}

void boatMovement::onTriggerEnter(const platform::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if ((tag == "Player" || tag == "theGroundCheck") && !stopforever) {
        startMoving = true;
        if (auto* sound = playSound.get()) sound->play();  // a second touch starts the sound again
    }
    // The stop latches even if the boat never started: stopforever is never cleared here, so a
    // later touch by the player neither moves the boat nor plays its sound.
    if (carriers::stopsBoat(tag)) {
        stopforever = true;
        startMoving = false;
        if (auto* sound = playSound.get()) sound->stop();
    }
}

void boatMovement::describe(nlohmann::json& out) const {
    out["startMoving"] = startMoving;
    out["stopforever"] = stopforever;
}

}  // namespace game
