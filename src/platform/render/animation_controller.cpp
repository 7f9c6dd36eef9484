/*
 * Answers, for a moment in a state's playback, which frame and scale apply, and turns state and
 * parameter names into indices by linear search; nothing here keeps a playback position, so
 * callers pass the time in.
 */
#include "platform/render/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

// Six frames at 12 per second take 0.5 s; with a last scale key at 0.8 s the pass lasts 0.8 s.
float AnimationState::duration() const {
    const float framesTime = frames.empty() ? 0.0f : static_cast<float>(frames.size()) / frameRate;
    const float scaleTime = scaleKeys.empty() ? 0.0f : scaleKeys.back().time;
    return std::max(framesTime, scaleTime);
}

int AnimationState::frameAt(float time) const {
    if (frames.empty()) return -1;
    const int count = static_cast<int>(frames.size());
    const float passes = std::floor(std::max(time, 0.0f) * frameRate);
    // An infinite or NaN time has no frame number, and converting it to int would be undefined.
    if (!std::isfinite(passes)) return loop ? 0 : count - 1;
    // A looping state may be asked about a time several passes in.
    const double index = static_cast<double>(passes);
    // With 4 frames at 12 per second, 0.5 s is index 6: a loop shows 6 mod 4 = 2, a held state
    // frame 3.
    if (loop) return static_cast<int>(std::fmod(index, static_cast<double>(count)));
    return static_cast<int>(std::min(index, static_cast<double>(count - 1)));
}

std::optional<Vec2> AnimationState::scaleAt(float time) const {
    if (scaleKeys.empty()) return std::nullopt;
    if (time <= scaleKeys.front().time) return scaleKeys.front().scale;
    if (time >= scaleKeys.back().time) return scaleKeys.back().scale;
    const auto after = std::upper_bound(scaleKeys.begin(), scaleKeys.end(), time,
                                        [](float t, const ScaleKey& key) { return t < key.time; });
    const ScaleKey& next = *after;
    const ScaleKey& previous = *(after - 1);
    const float span = next.time - previous.time;
    // Between keys at 0.2 s (scale 1) and 0.6 s (scale 2), time 0.3 gives f = 0.25 and scale 1.25.
    const float f = span > 0.0f ? (time - previous.time) / span : 1.0f;
    return previous.scale + (next.scale - previous.scale) * f;
}

std::optional<std::size_t> AnimationController::findState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return i;
    return std::nullopt;
}

std::optional<std::size_t> AnimationController::findParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return i;
    return std::nullopt;
}

}  // namespace platform::render
