// The frame cost of a forest run played by the bot: the forest's own tile
// stream, patterns, hazards, pick-ups and backgrounds on the level rig (the run
// scene without its panels), the runner with its controller, and the bot
// deciding every frame, for 10,000 headless frames. It prints the median and
// 99th percentile of the whole frame (the bot's look-ahead included), of the
// physics step alone in the same frames, and of the bot alone, so the share of
// the engine and of the game's components shows as a ratio.
//
//   bench_world_forest [frames] [--assets DIR]
//
// A death restarts the run (counted); the bot should need none.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/log.h"
#include "frame_timing.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "run/move_sc.h"
#include "bot/bot.h"
#include "level_check/level_rig.h"

namespace {

using bench_world::Clock;
using bench_world::percentile;
using bench_world::StepClock;
using bench_world::StepEnd;
using bench_world::StepStart;

void report(const char* what, const std::vector<double>& times) {
    std::printf("  %-28s median %7.1f us   p99 %7.1f us   max %7.1f us\n", what, percentile(times, 0.5),
                percentile(times, 0.99), percentile(times, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 10000;
    std::filesystem::path assets = platform::Resources::locateAssets(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else
            frames = std::max(100, std::atoi(argv[i]));
    }
    platform::log::setMinimumLevel(platform::log::Level::error);

    StepClock stepClock;
    StepStart stepStart(stepClock);
    StepEnd stepEnd(stepClock);
    game::level_check::LevelRig rig({.assets = assets, .world = "forest", .seed = 17, .beforePhysics = &stepStart,
                                .afterPhysics = &stepEnd});
    if (!rig.ok()) {
        std::fprintf(stderr, "bench_world_forest: %s\n", rig.error().text().c_str());
        return 2;
    }
    game::bot::Bot bot;
    rig.startRun();

    std::vector<double> frameTimes, stepTimes, withStep, botTimes;
    frameTimes.reserve(static_cast<std::size_t>(frames));
    stepTimes.reserve(static_cast<std::size_t>(frames));
    botTimes.reserve(static_cast<std::size_t>(frames));
    int deaths = 0;
    float distance = 0.0f;
    std::size_t mostObjects = 0;
    for (int i = 0; i < frames; ++i) {
        stepClock.frameSeconds = 0.0;
        const auto began = Clock::now();
        bot.play(rig.engine());
        const auto decided = Clock::now();
        rig.frame();
        const auto ended = Clock::now();
        frameTimes.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
        botTimes.push_back(std::chrono::duration<double, std::micro>(decided - began).count());
        stepTimes.push_back(stepClock.frameSeconds * 1e6);
        if (stepClock.frameSeconds > 0.0) withStep.push_back(stepClock.frameSeconds * 1e6);
        mostObjects = std::max(mostObjects, rig.engine().activeScene()->objectCount());
        const game::move_sc* runner = rig.runner();
        if (runner != nullptr && runner->alreadyDead2) {
            ++deaths;
            distance += runner->meterCounter;
            bot.forget();
            rig.startRun();
        }
    }
    if (const game::move_sc* runner = rig.runner()) distance += runner->meterCounter;

    std::printf("bench_world_forest: %d frames of a bot-played forest run (%.0f m, %d death%s), at most %zu objects\n",
                frames, static_cast<double>(distance), deaths, deaths == 1 ? "" : "s", mostObjects);
    report("whole frame (bot included):", frameTimes);
    report("physics step alone:", stepTimes);
    report("  frames with a step:", withStep);
    report("bot's decision:", botTimes);
    const double frameMedian = percentile(frameTimes, 0.5);
    const double stepMedian = percentile(stepTimes, 0.5);
    std::printf("  frame / physics step (medians): %.2f\n", stepMedian > 0.0 ? frameMedian / stepMedian : 0.0);
    return 0;
}
