/*
 * Polls the preference store each frame and, while its rhino key holds 1, corrects the object's
 * position first and its parent second.
 */
#include "world/hazards/rhino_movement.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"

namespace game {

void rhinoMovement::update() {
    const platform::PrefsStore* keys = engine().service<platform::PrefsStore>();
    if (keys == nullptr || keys->getInt(progress::key::rhino) != 1) return;

    platform::Transform& self = transform();
    if (self.position().x < ridingPlace.x) self.setPosition(ridingPlace);
    platform::GameObject* player = find("player");
    // The parent comparison lets later frames skip the attachment once it holds.
    if (player != nullptr && self.parent() != &player->transform()) self.setParent(&player->transform(), true);
}

}  // namespace game
