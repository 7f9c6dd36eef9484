#pragma once
// Clears a pattern of what should not be there: whatever tagged "unWanted"
// touches it is destroyed.

#include <string>

#include "platform/core/component.h"

namespace game {

class destroyObstacle : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "destroyObstacle"; }
};

}  // namespace game
