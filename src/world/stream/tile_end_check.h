#pragma once
// The two fixed check objects of the tile stream. Every pattern carries an end
// marker tagged "tileEnd"; when it reaches the first check, the next pattern is
// due ("tileEnd" = 1, placed by repeatingBG at its next frame); when it reaches
// the second, one tile is to go ("tileEndDestroy" = 1, taken by the next
// tileSpeed to move). A request raised twice before it is served is served once.
//
// A marker is seen only while it overlaps the check at a physics step, so the
// check and the markers together must be wider than the farthest a tile moves
// between two steps: at the top speed of 11.4 units per second and the longest
// frame (1/3 s) that is 3.8 units. A marker that slips past unseen would end
// the level.

#include <string>

#include "platform/core/component.h"

namespace game {

class tileEndCheck : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "tileEndCheck"; }
};

class tileEndCheckDestroy : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "tileEndCheckDestroy"; }
};

}  // namespace game
