#pragma once
// A boat that carries the player over water: it sets off with its sound when
// the player or the player's ground sensor touches it, moves to the right at the
// schedule's speed beside the player, and stops for good at its stop marker.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/run_link.h"

namespace game {

class boatMovement : public platform::Component {
public:
    platform::Ref<platform::audio::AudioSource> playSound;
    bool stopforever = false;
    bool startMoving = false;

    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "boatMovement"; }

private:
    RunLink run_{*this};
};

}  // namespace game
