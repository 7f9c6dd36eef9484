#pragma once
// A nut: one point. It credits itself when the player touches it (the player
// controller plays the sound and takes it away), goes when it falls into the
// death zone, and, once the magnet field around the player has touched it,
// flies straight at the player, a little faster the longer it flies.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "world/run_link.h"

namespace game {

class nuts : public platform::Component {
public:
    static constexpr float flightSpeed = 20.0f;

    int scorePoints = 0;  // the points total this nut wrote last
    platform::Ref<platform::physics::Rigidbody2D> rb;
    platform::Ref<platform::render::Animator> anim;
    platform::Ref<platform::GameObject> cat;  // the player it flies to
    float timeStamp = 0.0f;                   // game clock when the magnet caught it
    bool flyToCat = false;

    // The flight's speed-up at the game clock `now` for a nut caught at
    // `caughtAt`: 1 at the moment of capture, growing with the time flown.
    static float speedUp(float now, float caughtAt);

    void awake() override;
    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "nuts"; }

private:
    RunLink run_{*this};
};

}  // namespace game
