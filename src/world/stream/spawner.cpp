/*
 * Turns each trigger entry tagged "nutIntial" into one copy of Nuts.
 */
#include "world/stream/spawner.h"

#include "platform/core/transform.h"

namespace game {

void Spawner::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "nutIntial") instantiate(Nuts, transform().position());
}

}  // namespace game
