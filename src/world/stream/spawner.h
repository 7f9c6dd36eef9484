#pragma once
// Places a group of nuts where it stands whenever it reaches an activation zone
// ("nutIntial").

#include <string>

#include "platform/core/component.h"
#include "platform/core/prefab.h"

namespace game {

class Spawner : public platform::Component {
public:
    platform::Prefab Nuts;  // the group of nuts to place

    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "Spawner"; }
};

}  // namespace game
