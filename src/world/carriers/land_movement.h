#pragma once
// A land piece that carries the player over a gap: it waits until the player
// steps on it, then moves to the right at the schedule's speed (capped at 10.5
// from 1001 m on, without the slow-down), so it keeps its place beside the
// player while its tile scrolls on, until it reaches its stop marker.

#include <string>

#include "platform/core/component.h"
#include "world/run_link.h"

namespace game {

class landMovement : public platform::Component {
public:
    bool startMoving = false;
    bool stopforever = false;

    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "landMovement"; }

private:
    RunLink run_{*this};
};

}  // namespace game
