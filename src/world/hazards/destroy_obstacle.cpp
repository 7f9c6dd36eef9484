/*
 * Destroys the object that touched it, not its own.
 */
#include "world/hazards/destroy_obstacle.h"

namespace game {

void destroyObstacle::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "unWanted") destroy(contact.other);
}

}  // namespace game
