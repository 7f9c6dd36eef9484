/*
 * Carries a land piece sideways between two contacts: the player's touch sets startMoving, a stop
 * tag clears it and sets stopforever, which blocks any later start. Update takes the speed afresh
 * each frame, so the piece follows changes in the land speed.
 */
#include "world/carriers/land_movement.h"

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "world/carriers/carrier_tags.h"

namespace game {

void landMovement::update() {
    if (!startMoving) return;
    // The carrier does not care whether the player is blocked or dead.
    transform().translate({run_.landSpeed() * time().deltaTime(), 0.0f, 0.0f}, platform::Space::self);
}

void landMovement::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "Player" && !stopforever) startMoving = true;
    if (carriers::stopsLand(contact.otherTag)) {
        stopforever = true;
        startMoving = false;
    }
}

void landMovement::describe(nlohmann::json& out) const {
    out["startMoving"] = startMoving;
    out["stopforever"] = stopforever;
}

}  // namespace game
