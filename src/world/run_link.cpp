/*
 * Turns the player's metre counter and the "slowDown" key into a speed. Both speed methods take
 * distance() and slowDown() afresh and hand them to the speed table. A counter of 50.8 reads as 51
 * and gives 7.5, or 6.5 slowed; with no player the distance is 0, giving 7 or 6.
 */
#include "world/run_link.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/keys.h"
#include "run/move_sc.h"
#include "world/speed/speed_table.h"

namespace game {

move_sc* RunLink::player() {
    if (move_sc* known = player_.get()) return known;
    platform::GameObject* object = owner_->find("player");
    player_ = object != nullptr ? object->getComponent<move_sc>() : nullptr;
    return player_.get();
}

platform::PrefsStore* RunLink::store() const { return owner_->engine().service<platform::PrefsStore>(); }

int RunLink::distance() {
    const move_sc* run = player();
    return run != nullptr ? speed::roundedDistance(run->meterCounter) : 0;
}

bool RunLink::slowDown() const {
    const platform::PrefsStore* keys = store();
    return keys != nullptr && keys->getInt(progress::key::slowDown) == 1;
}

float RunLink::bandSpeed() { return speed::bandSpeed(distance(), slowDown()); }

float RunLink::landSpeed() { return speed::landSpeed(distance(), slowDown()); }

}  // namespace game
