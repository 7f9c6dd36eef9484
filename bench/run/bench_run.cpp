// The cost of the run's player controller: one frame of move_sc with every
// indicator on screen (magnet, super power, rhino ride and slow-down counting
// down, the challenge panel showing its progress), and, for scale, the whole
// engine frame of the small run scene around it. Target: under 20 µs for the
// controller's frame. The scene is the one the run's tests play
// (tests/run/run_scene_rig.h).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "run/move_sc.h"
#include "run/run_scene_rig.h"

namespace {

// The run scene of the run's tests, with every power-up on.
struct RunBench {
    run_test::RunSceneRig rig;
    game::move_sc* run = nullptr;

    RunBench() {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        platform::PrefsStore& store = rig.store;
        store.setInt("rhinoCounter", 3);
        store.setInt("slowDownCounter", 3);
        store.setInt("bestdistanceCounter", 900);
        for (int n = 1; n <= 7; ++n) store.setInt("challenge" + std::to_string(n) + "offline", 11111);
        store.setInt("justStarted", 1);
        rig.engine.scenes().load("mainJungle");
        run = &rig.player();
        rig.frames(60);

        // Every indicator on: the two bought power-ups by their buttons, the
        // two pick-ups as their contacts start them.
        run->slowDownTimer();
        run->moveRhino();
        const platform::Vec2 at = rig.object("player").transform().position().xy();
        for (const char* tag : {"magnet", "superPower"}) rig.triggerAt(tag, at, {2.0f, 2.0f});
        rig.frames(5);
    }

    // The countdowns would end after 15 s of game time; the benchmark keeps
    // them running by restarting their stamps (four stores of a float).
    static void keepPowerUpsOn() {
        game::move_sc::timerMagnetStart = game::move_sc::timer;
        game::move_sc::timerRhinoStart = game::move_sc::timer;
        game::move_sc::timerSuperStart = game::move_sc::timer;
        game::move_sc::timerSLowStart = game::move_sc::timer;
    }
};

void BM_MoveScFrame(benchmark::State& state) {
    RunBench bench;
    for (auto _ : state) {
        RunBench::keepPowerUpsOn();
        // The challenge panel keeps showing its first stretch.
        if (game::move_sc::timer > 40.0f) game::move_sc::timer = 1.0f;
        bench.run->update();
    }
    // Proof that every power-up was still on at the end.
    state.counters["allOn"] = bench.run->startMagnetTimer && bench.run->startSuperTimer && bench.run->startSlowTimer &&
                              bench.rig.store.getInt("rhino") == 1;
}
BENCHMARK(BM_MoveScFrame)->Unit(benchmark::kMicrosecond);

void BM_RunSceneEngineFrame(benchmark::State& state) {
    RunBench bench;
    for (auto _ : state) {
        RunBench::keepPowerUpsOn();
        if (game::move_sc::timer > 40.0f) game::move_sc::timer = 1.0f;
        bench.rig.frames(1);
    }
}
BENCHMARK(BM_RunSceneEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
