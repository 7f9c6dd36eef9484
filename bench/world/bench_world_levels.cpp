// The frame cost of a bot-played run in each world that has its own level, side
// by side: the world's tile stream, patterns, hazards, pick-ups and backgrounds
// on the level rig (the run scene without its panels), the runner with its
// controller, and the bot deciding every frame, for 10,000 headless frames a
// world. For each it prints the median and 99th percentile of the whole frame
// (the bot's look-ahead included), of the physics step alone in the same
// frames, and of the bot alone, and the ratio of whole frame to physics step,
// so the share of the engine and of the game's components shows per world.
//
//   bench_world_levels [frames] [--assets DIR] [--world NAME]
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
#include "progress/world_table.h"
#include "run/move_sc.h"
#include "bot/bot.h"
#include "level_check/level_rig.h"

namespace {

using bench_world::Clock;
using bench_world::percentile;
using bench_world::StepClock;
using bench_world::StepEnd;
using bench_world::StepStart;

struct WorldRun {
    std::string world;
    int deaths = 0;
    float distance = 0.0f;
    std::size_t mostObjects = 0;
    std::vector<double> frame, step, bot;
};

// `frames` frames of the world played by the bot; false when its files cannot be used.
bool play(const std::filesystem::path& assets, const std::string& world, int frames, WorldRun& out) {
    StepClock stepClock;
    StepStart stepStart(stepClock);
    StepEnd stepEnd(stepClock);
    game::level_check::LevelRig rig(
        {.assets = assets, .world = world, .seed = 17, .beforePhysics = &stepStart, .afterPhysics = &stepEnd});
    if (!rig.ok()) {
        std::fprintf(stderr, "bench_world_levels: %s: %s\n", world.c_str(), rig.error().text().c_str());
        return false;
    }
    out.world = world;
    game::bot::Bot bot;
    rig.startRun();
    out.frame.reserve(static_cast<std::size_t>(frames));
    out.step.reserve(static_cast<std::size_t>(frames));
    out.bot.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        stepClock.frameSeconds = 0.0;
        const auto began = Clock::now();
        bot.play(rig.engine());
        const auto decided = Clock::now();
        rig.frame();
        const auto ended = Clock::now();
        out.frame.push_back(std::chrono::duration<double, std::micro>(ended - began).count());
        out.bot.push_back(std::chrono::duration<double, std::micro>(decided - began).count());
        out.step.push_back(stepClock.frameSeconds * 1e6);
        out.mostObjects = std::max(out.mostObjects, rig.engine().activeScene()->objectCount());
        const game::move_sc* runner = rig.runner();
        if (runner != nullptr && runner->alreadyDead2) {
            ++out.deaths;
            out.distance += runner->meterCounter;
            bot.forget();
            rig.startRun();
        }
    }
    if (const game::move_sc* runner = rig.runner()) out.distance += runner->meterCounter;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 10000;
    std::filesystem::path assets = platform::Resources::locateAssets(argv[0]);
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--world" && i + 1 < argc)
            only = argv[++i];
        else
            frames = std::max(100, std::atoi(argv[i]));
    }
    platform::log::setMinimumLevel(platform::log::Level::error);

    std::vector<WorldRun> runs;
    bool faulty = false;
    for (const progress::WorldEntry& world : progress::worlds) {
        const std::string folder(world.levelFolder);
        if (!only.empty() && folder != only) continue;
        std::error_code ignored;
        if (!std::filesystem::exists(assets / "levels" / folder / "world.json", ignored)) {
            std::printf("bench_world_levels: %s has no level of its own yet\n", folder.c_str());
            continue;
        }
        WorldRun run;
        if (play(assets, folder, frames, run))
            runs.push_back(std::move(run));
        else
            faulty = true;
    }

    std::printf("bench_world_levels: %d bot-played frames a world (times in us)\n", frames);
    std::printf("  %-8s %7s %6s %7s | %-15s | %-15s | %-15s | %s\n", "world", "metres", "deaths", "objects",
                "frame med / p99", "step med / p99", "bot med / p99", "frame / step (medians)");
    for (const WorldRun& r : runs) {
        const double frameMedian = percentile(r.frame, 0.5);
        const double stepMedian = percentile(r.step, 0.5);
        std::printf("  %-8s %7.0f %6d %7zu | %6.1f / %6.1f | %6.1f / %6.1f | %6.1f / %6.1f | %.2f\n", r.world.c_str(),
                    static_cast<double>(r.distance), r.deaths, r.mostObjects, frameMedian, percentile(r.frame, 0.99),
                    stepMedian, percentile(r.step, 0.99), percentile(r.bot, 0.5), percentile(r.bot, 0.99),
                    stepMedian > 0.0 ? frameMedian / stepMedian : 0.0);
    }
    return faulty ? 2 : 0;
}
