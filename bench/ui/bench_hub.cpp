// The hub ("start") as the runner builds it, headless, drawn by the software
// renderer at 1280x720:
//   - one frame while the worlds' strip eases onto an item (it is sent to the
//     next item every 60 frames, so it always moves and its tiles always
//     scale) with the extras' panel open: target under 4 ms; and the same with
//     the shop's panel open (the largest panel, over the whole strip);
//   - the hub's start-up, from the load on an engine that has not built it yet
//     (the screen file read and checked, the pictures rasterised) to the first
//     drawn frame: target under 150 ms; and the same once the engine has built
//     it before.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "assembly/runner_engine.h"
#include "hub/repeating_bg_start.h"
#include "hub/swipe_selectors.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "scenes/scene_list.h"

namespace {

game::assembly::Settings hubSettings() {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    game::assembly::Settings settings;
    settings.seed = 7;
    settings.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    settings.picture = game::assembly::PictureSize{1280, 720};
    settings.sounds = false;  // the sound bank is made with the engine, not with the hub
    return settings;
}

struct HubBench {
    HubBench() : runner(hubSettings()), engine(runner.engine()), modules(runner.modules()) {
        scenes::registerAll(engine.scenes());
    }

    void enterHub() { engine.scenes().load("start"); }
    void draw() {
        modules.render().drawFrame();
        modules.renderer()->endFrame();
    }
    void frameAndDraw() {
        engine.runFrame();
        draw();
    }
    // Sends the strip to the other of two items every 60 frames, so it always
    // eases and its tiles always scale.
    static void keepEasing(game::hub::swipeMenu& strip, int& frame) {
        if (frame++ % 60 == 0) strip.scroll_pos = (frame / 60) % 2 == 0 ? 0.25f : 0.75f;
    }
    template <class T>
    T* component(const char* object) const {
        platform::GameObject* found = engine.find(object);
        return found != nullptr ? found->getComponent<T>() : nullptr;
    }

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    platform::assembly::EngineAssembly& modules;
};

void BM_HubFrameWhileTheStripEasesWithAPanelOpen1280x720(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    bench.frameAndDraw();
    auto* hub = bench.component<game::hub::repeatingBGStart>("Main Camera");
    auto* worlds = bench.component<game::hub::swipeMenu>("worldItems");
    if (hub == nullptr || worlds == nullptr) {
        state.SkipWithError("the hub was not built");
        return;
    }
    hub->openExtraMagnetPanel();
    int frame = 0;
    for (auto _ : state) {
        HubBench::keepEasing(*worlds, frame);
        bench.frameAndDraw();
    }
}
BENCHMARK(BM_HubFrameWhileTheStripEasesWithAPanelOpen1280x720)->Unit(benchmark::kMillisecond);

// The frame above with the shop open instead (a guest's: nothing is asked of a server).
void BM_HubFrameWhileTheStripEasesWithTheShopOpen1280x720(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    bench.frameAndDraw();
    auto* hub = bench.component<game::hub::repeatingBGStart>("Main Camera");
    auto* worlds = bench.component<game::hub::swipeMenu>("worldItems");
    if (hub == nullptr || worlds == nullptr || hub->shopPanel.get() == nullptr) {
        state.SkipWithError("the hub or its shop was not built");
        return;
    }
    bench.runner.store().setInt("asGuest", 1);
    hub->shop().showShop();
    int frame = 0;
    for (auto _ : state) {
        HubBench::keepEasing(*worlds, frame);
        bench.frameAndDraw();
    }
}
BENCHMARK(BM_HubFrameWhileTheStripEasesWithTheShopOpen1280x720)->Unit(benchmark::kMillisecond);

// For comparison: the hub at rest, no panel open, the strips settled.
void BM_HubFrameAtRest1280x720(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    for (int i = 0; i < 300; ++i) bench.engine.runFrame();
    bench.draw();
    for (auto _ : state) bench.frameAndDraw();
}
BENCHMARK(BM_HubFrameAtRest1280x720)->Unit(benchmark::kMillisecond);

// For comparison: the strips settled, the extras' panel open.
void BM_HubFrameAtRestWithAPanelOpen1280x720(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    for (int i = 0; i < 300; ++i) bench.engine.runFrame();
    if (auto* hub = bench.component<game::hub::repeatingBGStart>("Main Camera")) hub->openExtraMagnetPanel();
    bench.frameAndDraw();
    for (auto _ : state) bench.frameAndDraw();
}
BENCHMARK(BM_HubFrameAtRestWithAPanelOpen1280x720)->Unit(benchmark::kMillisecond);

// The drawing alone of the frame above it (strip easing, panel open).
void BM_HubDrawWhileTheStripEasesWithAPanelOpen1280x720(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    bench.engine.runFrame();
    auto* hub = bench.component<game::hub::repeatingBGStart>("Main Camera");
    auto* worlds = bench.component<game::hub::swipeMenu>("worldItems");
    if (hub == nullptr || worlds == nullptr) {
        state.SkipWithError("the hub was not built");
        return;
    }
    hub->openExtraMagnetPanel();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HubBench::keepEasing(*worlds, frame);
        bench.engine.runFrame();
        state.ResumeTiming();
        bench.draw();
    }
}
BENCHMARK(BM_HubDrawWhileTheStripEasesWithAPanelOpen1280x720)->Unit(benchmark::kMillisecond);

// The counters split it: the scene's build (the file read, checked and built),
// the first frame's update, its drawing (the pictures rasterised).
void BM_HubStartUpToTheFirstDrawnFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double build = 0.0, update = 0.0, draw = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<HubBench>();
        bench->engine.scenes().load("main");
        bench->engine.runFrame();
        state.ResumeTiming();
        const Clock::time_point begun = Clock::now();
        bench->enterHub();
        const Clock::time_point built = Clock::now();
        bench->engine.runFrame();
        const Clock::time_point updated = Clock::now();
        bench->draw();
        const Clock::time_point drawn = Clock::now();
        build += std::chrono::duration<double, std::milli>(built - begun).count();
        update += std::chrono::duration<double, std::milli>(updated - built).count();
        draw += std::chrono::duration<double, std::milli>(drawn - updated).count();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["buildMs"] = build / runs;
    state.counters["firstUpdateMs"] = update / runs;
    state.counters["firstDrawMs"] = draw / runs;
}
BENCHMARK(BM_HubStartUpToTheFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HubReenteredToTheFirstDrawnFrame(benchmark::State& state) {
    HubBench bench;
    bench.enterHub();
    bench.frameAndDraw();
    for (auto _ : state) {
        bench.enterHub();
        bench.engine.runFrame();
        bench.draw();
    }
}
BENCHMARK(BM_HubReenteredToTheFirstDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
