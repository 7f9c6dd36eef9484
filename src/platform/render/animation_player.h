#pragma once
// Plays one animation controller: the current state, its time, the boolean
// parameters and the playback speed. Pure logic with no engine objects, so the
// Animator component (animator.h) is a thin shell around it.
//
// Rules:
//  - Loading the controller that is already playing changes nothing (the rhino
//    ride reloads its controller every frame and must keep running). Loading
//    another one starts it from its entry state with its parameters' defaults.
//  - The playback speed belongs to the player, not the controller: it survives
//    controller changes (a double jump's half speed lasts until the ground resets it).
//  - Each advance first takes at most one transition whose conditions hold (in
//    file order; a state's own transitions and "any state" ones alike, but an
//    "any state" transition never restarts the state it leads to), then moves the
//    state's time by seconds x speed x the state's own speed.

#include "platform/render/animation_loader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

class AnimationPlayer {
public:
    void setController(AnimationControllerRef controller);
    const AnimationControllerRef& controller() const { return controller_; }
    bool hasController() const { return controller_ != nullptr; }

    // False when the controller has no such parameter (or there is no controller).
    bool setBool(std::string_view parameter, bool value);
    std::optional<bool> getBool(std::string_view parameter) const;

    // Negative and non-finite speeds count as 0 (the animation holds).
    void setSpeed(float speed);
    float speed() const { return speed_; }

    void advance(float seconds);

    const AnimationState* state() const;
    std::string_view stateName() const;
    float stateTime() const { return time_; }
    // True once a non-looping state has played to its end (and for every looping
    // state after its first full pass).
    bool stateFinished() const;

    // What the current state shows now: a frame (null when the state has no
    // frames or there is no controller) and a scale (none when it has no curve).
    int frameIndex() const;
    SpriteRef frame() const;
    std::optional<Vec2> scale() const;

private:
    bool conditionsHold(const AnimationTransition& transition) const;
    void enter(std::size_t state);

    AnimationControllerRef controller_;
    std::vector<bool> values_;
    std::size_t state_ = 0;
    float time_ = 0.0f;
    bool passedEnd_ = false;
    float speed_ = 1.0f;
};

}  // namespace platform::render
