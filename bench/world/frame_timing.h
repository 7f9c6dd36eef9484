#pragma once
// What the world benchmarks share: a stopwatch around the physics step and the
// percentile of a run's frame times.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/engine_module.h"

namespace bench_world {

using Clock = std::chrono::steady_clock;

// The physics step's share of a frame: started by a module that runs just
// before the physics module and stopped by one just after it.
struct StepClock {
    Clock::time_point began;
    double frameSeconds = 0.0;
};

class StepStart final : public platform::EngineModule {
public:
    explicit StepStart(StepClock& clock) : clock_(clock) {}
    void physicsStep(platform::Engine&, float) override { clock_.began = Clock::now(); }

private:
    StepClock& clock_;
};

class StepEnd final : public platform::EngineModule {
public:
    explicit StepEnd(StepClock& clock) : clock_(clock) {}
    void physicsStep(platform::Engine&, float) override {
        clock_.frameSeconds += std::chrono::duration<double>(Clock::now() - clock_.began).count();
    }

private:
    StepClock& clock_;
};

// The value below which a share `p` (0..1) of `values` lies; 0 for none.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(at == 0 ? 0 : at - 1, values.size() - 1)];
}

}  // namespace bench_world
