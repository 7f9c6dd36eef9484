#pragma once
// What the run shows on top of its logic, read from the player controller
// each frame and never written back to it:
//   - a pick-up (nut, jewel) bursts into a few sparks where it was caught and
//     its counter on the play screen bounces;
//   - a power-up's start bounces its indicator and bursts round the runner in
//     its colour; its end puffs round the runner in white;
//   - the slow-down cools the scenery's colours while it lasts, fading in and
//     out over `tintFadeSeconds` (no flash: the whole screen changes at most
//     twice per slow-down);
//   - a new record: the sign on the play screen and the distance counter
//     bounce as the sign comes up, and while the distance text blinks its
//     glass glows gold, so the blink's half see-through phase reads as a
//     flash, not as a greyed-out distance; on the results the record's stamp
//     lands and a "new record!" banner comes down over the card with it.
// It sits on the player (the pick-ups' contacts reach it there) and is made
// after the controller, so it sees each frame's state after the controller's
// update. The sparks are a pool of objects the run scene makes.

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class move_sc;

class RunFeedback final : public platform::Component {
public:
    using Object = platform::Ref<platform::GameObject>;

    static constexpr float sparkSeconds = 0.4f;
    static constexpr int sparksPerPickUp = 6;
    static constexpr int sparksPerPowerUp = 10;
    static constexpr float pulseSeconds = 0.3f;
    static constexpr float tintFadeSeconds = 0.5f;
    // The scenery's colour at the full slow-down: a cool blue-grey.
    static constexpr platform::Color slowTint{0.62f, 0.78f, 1.0f, 1.0f};
    // The distance counter's glass while the record blinks the distance.
    static constexpr platform::Color recordGlow{1.0f, 0.78f, 0.2f, 1.0f};

    platform::Ref<move_sc> run;
    // Spark objects with a SpriteRenderer each, hidden until used.
    std::vector<Object> sparks;
    // The play screen's counters and indicators, the record's signs.
    Object pointsCounter, diamondsCounter, distanceCounter;
    platform::Ref<platform::ui::Image> distanceGlass;
    Object magnetIndicator, superIndicator, rhinoIndicator, slowIndicator;
    // Scenery the slow-down tints (the world's backgrounds).
    std::vector<platform::Ref<platform::render::SpriteRenderer>> scenery;
    // Over the results card, shown with the record's stamp.
    Object recordBanner;

    void start() override;
    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "RunFeedback"; }

    // How far the slow-down's tint has come in, 0 to 1.
    float tintLevel() const { return tint_; }

private:
    struct Spark {
        Object object;
        platform::Vec2 velocity{};
        float age = 0.0f;
        bool flying = false;
        platform::Color color;
    };
    struct Pulse {
        Object object;
        platform::Vec3 baseScale{1.0f, 1.0f, 1.0f};
        float age = 0.0f;
        float amount = 0.25f;
        // From `amount` larger down to its size (a stamp landing) instead of up and back.
        bool lands = false;
    };
    struct PowerUpWatch {
        Object indicatorImage;  // the controller's own picture of the power-up
        Object indicator;       // the group that bounces
        platform::Color color;
        bool wasOn = false;
    };

    void burst(platform::Vec2 at, int count, platform::Color color, float speed);
    void pulse(const Object& object, float amount, bool lands = false);
    void advanceSparks(float dt);
    void advancePulses(float dt);
    void watchPowerUps();
    void advanceTint(float dt);
    void watchRecord();
    platform::Vec2 runnerCentre() const;

    std::vector<Spark> sparks_;
    std::size_t nextSpark_ = 0;
    std::vector<Pulse> pulses_;
    std::vector<PowerUpWatch> powerUps_;
    float tint_ = 0.0f;
    bool recordSignWasShown_ = false;
    bool recordStampWasShown_ = false;
    int bursts_ = 0;
};

}  // namespace game
