#pragma once
// The first run's hint, on the play screen: "tap to jump" while the runner
// waits on the ground, "tap again in the air" at a chance of a double jump.
// Once the player has taken two jumps and one double jump with their own taps
// (or the space key) the hint is learnt: it is stored under its own key and
// never shows again, in any world, after a restart of the game too.
//
// The autopilot jumps without a tap: a jump that came from no tap or key means
// the bot plays this run, so the hint goes for the rest of it and nothing the
// bot does counts towards learning it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace game {

class move_sc;

class FirstRunHint final : public platform::Component {
public:
    // 1 once learnt; no other key of the game is touched.
    static constexpr std::string_view learntKey = "jumpHintLearnt";
    static constexpr int jumpsToLearn = 2;
    static constexpr int doubleJumpsToLearn = 1;

    platform::Ref<move_sc> run;
    platform::Ref<platform::ui::Button> jumpControl;
    platform::Ref<platform::GameObject> tapHint, airHint;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "FirstRunHint"; }

private:
    enum class Phase { watching, learnt, botPlays };
    void show(bool tap, bool air);
    bool personPressedThisFrame();

    Phase phase_ = Phase::watching;
    int jumps_ = 0;
    int doubleJumps_ = 0;
    int seenJumps_ = 0;
    int seenDoubleJumps_ = 0;
    std::uint64_t seenClicks_ = 0;
};

}  // namespace game
