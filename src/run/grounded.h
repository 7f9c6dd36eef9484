#pragma once
// The player's ground sensor, on the child "groundCheck" of the player: it
// tells the player controller when the player has landed, which allows the
// next jump.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/animator.h"

namespace game {

// The values of grounded::grassNo.
inline constexpr int jumpedPhase = 1;
inline constexpr int landedPhase = 2;

class grounded : public platform::Component {
public:
    // The jump phase the controller reads for the jump animation: 2 after a
    // landing, 1 after a jump (set by the controller), 0 before either.
    int grassNo = 0;

    // The tags the sensor lands on. Ice is not one of them: no jump from ice.
    static bool isLandingTag(std::string_view tag);

    void awake() override;
    void onCollisionEnter(const platform::Contact& contact) override;
    void onCollisionExit(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "grounded"; }

private:
    platform::Ref<platform::GameObject> Player;     // the sensor's parent, the player
    platform::Ref<platform::render::Animator> anim;  // the sensor's own animator (kept, not used)
};

}  // namespace game
