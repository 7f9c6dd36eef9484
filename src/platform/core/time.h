#pragma once
// The engine's clocks.
//
// Each frame the real elapsed time (a fixed 1/60 s when headless) is capped at
// 1/3 s and multiplied by the time scale: that is deltaTime, and the game clock
// (time()) advances by it. A time scale of 0 pauses the game clock, the fixed
// steps and every task waiting for seconds. Fixed steps of 0.02 s of scaled time
// come from an accumulator; a frame runs at most maxFixedStepsPerFrame of them
// and drops the rest of a longer backlog, so a slow frame cannot snowball.

#include <cstdint>

namespace platform {

class Time {
public:
    static constexpr double maximumDeltaTime = 1.0 / 3.0;
    static constexpr double defaultFixedDeltaTime = 0.02;
    static constexpr int maxFixedStepsPerFrame = 17;  // one capped frame of 1/3 s at scale 1

    // Scaled time of this frame in seconds; inside a fixed step, the fixed step.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    void setFixedDeltaTime(double seconds);

    float timeScale() const { return static_cast<float>(timeScale_); }
    // Negative or non-finite scales are refused with a logged error.
    void setTimeScale(double scale);

    // Game clock: scaled seconds since start.
    float time() const { return static_cast<float>(gameClock_); }
    double timeAsDouble() const { return gameClock_; }
    // Real seconds since start (in headless runs, the sum of the fixed frame times).
    float realtimeSinceStartup() const { return static_cast<float>(realClock_); }
    double realtimeAsDouble() const { return realClock_; }
    // Frames begun so far; the first frame is number 1.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // The engine's side: start a frame with the real time elapsed since the last.
    void beginFrame(double realElapsedSeconds);
    // How many fixed steps this frame runs (takes them out of the accumulator).
    int takeFixedSteps();
    void setInFixedStep(bool inside) { inFixedStep_ = inside; }

private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedDeltaTime_ = defaultFixedDeltaTime;
    double timeScale_ = 1.0;
    double gameClock_ = 0.0;
    double realClock_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace platform
