#include "world/speed/tile_speed.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "progress/keys.h"
#include "run/move_sc.h"
#include "world/speed/speed_table.h"

namespace game {

float tileSpeed::currentSpeed() {
    if (const move_sc* player = run_.player()) {
        if (player->thereIsCollision) return speed::pushBackSpeed;
        if (player->alreadyDead2) return 0.0f;
    }
    return run_.bandSpeed();
}

void tileSpeed::update() {
    const float speed = currentSpeed();
    transform().translate({-speed * time().deltaTime(), 0.0f, 0.0f}, platform::Space::self);

    // One tile goes per request: the first tile to get here after it was raised
    // takes it and clears it, so the tiles after it in this frame see 0.
    platform::PrefsStore* keys = run_.store();
    if (keys != nullptr && keys->getInt(progress::key::tileEndDestroy) == 1) {
        keys->setInt(progress::key::tileEndDestroy, 0);
        destroy(gameObject());
    }
}

}  // namespace game
