#pragma once
// The two fixed check objects of the tile stream. Every pattern carries an end
// marker tagged "tileEnd"; when it reaches the first check, the next pattern is
// due ("tileEnd" = 1, placed by repeatingBG at its next frame); when it reaches
// the second, one tile is to go ("tileEndDestroy" = 1, taken by the next
// tileSpeed to move). A request raised twice before it is served is served once.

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
