#pragma once
// On every tile pattern the tile stream places: moves the tile to the left at
// the schedule's speed, slows it to the push-back speed while the player is
// blocked, stops it once the player is dead, and destroys it when a tile end
// check asks for one tile to go ("tileEndDestroy").

#include <string>

#include "platform/core/component.h"
#include "world/run_link.h"

namespace game {

class tileSpeed : public platform::Component {
public:
    // The speed of this frame: 4 while the player is blocked (even when dead),
    // else 0 when the player is dead, else the schedule's.
    float currentSpeed();

    void update() override;
    std::string typeName() const override { return "tileSpeed"; }

private:
    RunLink run_{*this};
};

}  // namespace game
