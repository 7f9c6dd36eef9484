#include "platform/core/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace platform {

void Time::setFixedDeltaTime(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        log::error("fixed step of " + std::to_string(seconds) + " s refused");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::setTimeScale(double scale) {
    if (!(scale >= 0.0) || !std::isfinite(scale)) {
        log::error("time scale " + std::to_string(scale) + " refused; it stays " + std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Time::beginFrame(double realElapsedSeconds) {
    const double real = std::isfinite(realElapsedSeconds) && realElapsedSeconds > 0.0 ? realElapsedSeconds : 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = std::min(real, maximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameClock_ += deltaTime_;
    realClock_ += real;
    accumulator_ += deltaTime_;
}

int Time::takeFixedSteps() {
    // The accumulator is a sum of frame times: one that lands on a whole number of
    // steps must not miss the last to a rounding error.
    constexpr double tolerance = 1e-9;
    int steps = 0;
    while (accumulator_ + tolerance >= fixedDeltaTime_ && steps < maxFixedStepsPerFrame) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // At the clamp the backlog is dropped whole: a slow frame is not paid back later.
    if (steps == maxFixedStepsPerFrame && accumulator_ + tolerance >= fixedDeltaTime_) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace platform
