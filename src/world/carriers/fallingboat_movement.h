#pragma once
// A boat that sinks under the player: like a boat it sets off when the player
// steps on it and moves right beside the player, but it also sinks at 3 units
// per second while the player stands on it, and rises again at 2 after the
// player jumps off, up to its maxHeight. Landing on it again sinks it again.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/run_link.h"

namespace game {

class fallingboatMovement : public platform::Component {
public:
    platform::Ref<platform::audio::AudioSource> playSound;
    bool stopforever = false;
    bool startMoving = false;
    bool jumped = false;     // the player has left the boat since it started
    float maxHeight = 0.0f;  // world height up to which it rises again

    static constexpr float sinkSpeed = 3.0f;
    static constexpr float riseSpeed = 2.0f;

    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void onTriggerExit(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "fallingboatMovement"; }

private:
    RunLink run_{*this};
};

}  // namespace game
