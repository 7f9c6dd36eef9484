#pragma once
// An animation controller: the states of one animated thing (a character's run
// and jump, the rhino, a nut's idle spin, the bonus text's pulse), each a list of
// sprite frames played at a frame rate and/or a curve of the object's scale, and
// the transitions between states on boolean parameters such as "isJump".
//
// Controllers are data files under assets/animation/ (animation_loader.h reads
// them; assets/animation/README.md describes the format). A loaded controller is
// immutable and shared by every animator that uses it.

#include "platform/core/vec.h"
#include "platform/render/sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

struct ScaleKey {
    float time = 0.0f;  // seconds into the state
    Vec2 scale{1.0f, 1.0f};
};

struct AnimationState {
    std::string name;
    std::vector<SpriteRef> frames;        // empty: the state leaves the sprite alone
    std::vector<std::string> framePaths;  // the files the frames came from (for the console)
    float frameRate = 12.0f;              // frames per second
    bool loop = true;
    float speed = 1.0f;                 // this state's own playback speed factor
    std::vector<ScaleKey> scaleKeys;    // empty: the state leaves the scale alone

    // Seconds of one pass: the frames' time or the last scale key, whichever is longer.
    float duration() const;
    // The frame shown `time` seconds into the state (-1 without frames). Looping
    // states wrap; others hold their last frame.
    int frameAt(float time) const;
    // The scale `time` seconds into the state, interpolated linearly between keys.
    std::optional<Vec2> scaleAt(float time) const;
};

struct AnimationCondition {
    std::size_t parameter = 0;  // index into AnimationController::parameters
    bool value = true;
};

struct AnimationTransition {
    static constexpr std::size_t anyState = static_cast<std::size_t>(-1);
    std::size_t from = anyState;  // a state index, or anyState
    std::size_t to = 0;
    std::vector<AnimationCondition> conditions;  // all must hold
    bool atEnd = false;  // also wait until the state has played once to its end
};

struct AnimationParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimationController {
    std::string name;  // the resource path it was loaded from ("Animation/0")
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::size_t entryState = 0;

    std::optional<std::size_t> findState(std::string_view stateName) const;
    std::optional<std::size_t> findParameter(std::string_view parameterName) const;
};

}  // namespace platform::render
