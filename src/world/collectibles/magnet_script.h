#pragma once
// On the magnet pick-up; the pick-up's work is the player controller's, so this
// component only marks the object.

#include <string>

#include "platform/core/component.h"

namespace game {

class magnetScript : public platform::Component {
public:
    std::string typeName() const override { return "magnetScript"; }
};

}  // namespace game
