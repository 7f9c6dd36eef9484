#pragma once
// A jewel: one diamond. It credits itself when the player touches it and goes
// when it falls into the death zone. The magnet does not pull jewels.

#include <string>

#include "platform/core/component.h"
#include "world/run_link.h"

namespace game {

class jewel : public platform::Component {
public:
    int jewelPoints = 0;  // the diamonds total this jewel wrote last

    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "jewel"; }

private:
    RunLink run_{*this};
};

}  // namespace game
