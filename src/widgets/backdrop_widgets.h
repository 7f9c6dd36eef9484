#pragma once
// What moves in the forest behind the title and the hub: clouds drifting over
// the sky, the trees' crowns swaying over their trunks, and the hub's chosen
// runner standing idle. All of it slow and small, on game time; each moves its
// own object's rectangle (or picture), which is all the software renderer has
// to draw anew.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace widgets {

// A cloud: drifts left at `speed` reference pixels a second. Once it is wholly
// past the left edge of the widest screen (64:27) it comes back just past that
// screen's right edge, so on any screen from 4:3 to 64:27 a cloud never appears
// or vanishes in view. Its rectangle's parent is drawn at canvas scale.
class CloudDrift final : public platform::Component {
public:
    explicit CloudDrift(float speed) : speed_(speed) {}
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "CloudDrift"; }

    int laps() const { return laps_; }

private:
    float speed_ = 0.0f;
    int laps_ = 0;  // times it has come round
};

// A tree's crown over its trunk: swings `amplitude` reference pixels to either
// side of where it was laid out, once every `period` seconds, starting `phase`
// (0 to 1) into its swing, so neighbouring trees never swing in step.
class Sway final : public platform::Component {
public:
    Sway(float amplitude, float period, float phase) : amplitude_(amplitude), period_(period), phase_(phase) {}
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Sway"; }

private:
    float amplitude_ = 0.0f;
    float period_ = 1.0f;
    float phase_ = 0.0f;
    float base_ = 0.0f;  // the laid-out place
    float offset_ = 0.0f;
    double elapsed_ = 0.0;
};

// On the hub's runners' strip (the items' parent): the chosen runner, the item
// the strip has grown largest, stands idle. It breathes, rising by
// `breathPixels` and sinking again once every `breathPeriod` seconds, and blinks:
// every `blinkEvery` seconds its picture is its `blinks` frame (eyes shut, in
// item order) for `blinkLength`. The others stand still; a runner chosen anew
// starts its cycle from rest, so nothing jumps.
class RunnerIdle final : public platform::Component {
public:
    static constexpr float breathPixels = 2.0f;
    static constexpr float breathPeriod = 2.8f;
    static constexpr float blinkEvery = 3.6f;
    static constexpr float blinkLength = 0.14f;

    explicit RunnerIdle(std::vector<platform::render::SpriteRef> blinks) : blinks_(std::move(blinks)) {}
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "RunnerIdle"; }

private:
    struct Figure {
        platform::Ref<platform::GameObject> object;  // the item's first child, its picture
        platform::render::SpriteRef standing;
        float baseY = 0.0f;
    };
    void rest(Figure& figure) const;

    std::vector<platform::render::SpriteRef> blinks_;
    std::vector<Figure> figures_;
    int idle_ = -1;  // the item standing idle
    double elapsed_ = 0.0;
    float breath_ = 0.0f;
    bool blinking_ = false;
    int blinkCount_ = 0;
};

}  // namespace widgets
