/*
 * Drives a boat in two independent steps per frame: sideways along its own axis, and up or down
 * along the world's. Contacts choose the direction through jumped, and startMoving gates both
 * steps, so a stopped boat also keeps its height.
 */
#include "world/carriers/fallingboat_movement.h"

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "world/carriers/carrier_tags.h"

namespace game {

void fallingboatMovement::update() {
    const float dt = time().deltaTime();
    if (startMoving)
        transform().translate({run_.bandSpeed() * dt, 0.0f, 0.0f}, platform::Space::self);

    // Height is tested before the step, so the last rise may end slightly above maxHeight; from
    // there the boat hovers. With a frame of 0.02 s it rises 0.04 or sinks 0.06.
    if (jumped && startMoving && transform().position().y < maxHeight)
        transform().translate({0.0f, riseSpeed * dt, 0.0f}, platform::Space::world);
    else if (!jumped && startMoving)
        transform().translate({0.0f, -sinkSpeed * dt, 0.0f}, platform::Space::world);
}

void fallingboatMovement::onTriggerEnter(const platform::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if (tag == "Player" && !stopforever) {
        startMoving = true;
        if (auto* sound = playSound.get()) sound->play();
        jumped = false;
    }
    if (carriers::stopsBoat(tag)) {
        stopforever = true;
        startMoving = false;
        if (auto* sound = playSound.get()) sound->stop();
    }
}

void fallingboatMovement::onTriggerExit(const platform::Contact& contact) {
    // After the final stop, leaving the boat must not restart the sound that the stop ended.
    if (contact.otherTag != "Player" || stopforever) return;
    if (auto* sound = playSound.get()) sound->play();
    jumped = true;
}

void fallingboatMovement::describe(nlohmann::json& out) const {
    out["startMoving"] = startMoving;
    out["stopforever"] = stopforever;
    out["jumped"] = jumped;
}

}  // namespace game
