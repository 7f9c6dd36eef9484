#pragma once
// A marker the levels carry next to their boats; it has no behaviour of its own.

#include <string>

#include "platform/core/component.h"

namespace game {

class stopBoat : public platform::Component {
public:
    std::string typeName() const override { return "stopBoat"; }
};

}  // namespace game
