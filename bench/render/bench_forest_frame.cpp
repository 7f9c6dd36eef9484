// Each world's run as the runner plays it (every module of the app, headless,
// the bot at the controls), drawn by the software renderer at its busiest:
// the frame of the first 40 s of play with the most animated sprites in view,
// with the magnet's field round the runner and a nut's sparks in the air.
// Targets in a release build: the forest under 6 ms at 2340x1080, every world
// under 4 ms at 1280x720.
//
// The busy frame is found in a first play and reached again in a second one:
// headless, with a fixed frame time and seed, the bot plays the same run.
//
// Measured on the 15-core build machine under load (Dec 2026): 8.5 ms at
// 2340x1080 and 3.1 ms at 1280x720 (BM_SoftwareFrame1280x720With200Sprites:
// 2.8 ms beside them). The two full-screen backgrounds take about two thirds
// of the wide frame, and tinted (the slow-down's colour) they cost about
// three times as much: the software blitter's modulated path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assembly/runner_engine.h"
#include "platform/core/contact.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "run/move_sc.h"
#include "progress/world_table.h"
#include "run/run_feedback.h"
#include "scenes/scene_list.h"

namespace {

constexpr int framesSearched = 40 * 60;
// Half the world's width in view at 2340x1080 (10 m tall), and a margin.
constexpr float halfViewWidth = 11.5f;

game::assembly::Settings settings(int width, int height) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    game::assembly::Settings s;
    s.seed = 7;
    s.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    s.picture = game::assembly::PictureSize{width, height};
    s.sounds = false;
    s.bot = true;
    return s;
}

std::size_t animatorsInView(const platform::Scene& scene) {
    std::size_t count = 0;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy() || object->getComponent<platform::render::Animator>() == nullptr) continue;
        const float x = object->transform().position().x;
        if (x > -halfViewWidth && x < halfViewWidth) ++count;
    }
    return count;
}

struct WorldRun {
    WorldRun(const std::string& scene, int width, int height) : runner(settings(width, height)), engine(runner.engine()) {
        scenes::registerAll(engine.scenes());
        engine.scenes().load(scene);
        engine.runFrame();
    }
    platform::Scene& scene() { return *engine.activeScene(); }
    game::move_sc* player() {
        platform::GameObject* object = scene().find("player");
        return object != nullptr ? object->getComponent<game::move_sc>() : nullptr;
    }
    void draw() {
        runner.modules().render().drawFrame();
        runner.modules().renderer()->endFrame();
    }

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
};

// The frame of the first play of `scene` with the most animated sprites in
// view (the runner alive), and how many.
std::pair<int, std::size_t> busiestFrame(const std::string& scene) {
    WorldRun run(scene, 320, 180);
    int best = 0;
    std::size_t most = 0;
    for (int frame = 1; frame <= framesSearched; ++frame) {
        run.engine.runFrame();
        const game::move_sc* player = run.player();
        if (player == nullptr || player->alreadyDead2) continue;
        const std::size_t animated = animatorsInView(run.scene());
        if (animated > most) {
            most = animated;
            best = frame;
        }
    }
    return {best, most};
}

void drawBusiestFrame(benchmark::State& state, const std::string& scene, int width, int height) {
    static std::map<std::string, std::pair<int, std::size_t>> found;
    if (!found.contains(scene)) found[scene] = busiestFrame(scene);
    const std::pair<int, std::size_t> busiest = found[scene];
    WorldRun run(scene, width, height);
    for (int frame = 1; frame <= busiest.first; ++frame) run.engine.runFrame();
    game::move_sc* player = run.player();
    if (player == nullptr) {
        state.SkipWithError(("no player in the run of " + scene).c_str());
        return;
    }
    // The magnet's field round the runner, and a nut caught at the runner.
    if (platform::GameObject* magnet = player->playerMagnet.get()) magnet->setActive(true);
    run.engine.runFrame();
    if (auto* feedback = player->gameObject().getComponent<game::RunFeedback>()) {
        platform::Contact nut;
        nut.other = player->gameObject().ref();
        nut.otherTag = "nut";
        feedback->onTriggerEnter(nut);
    }
    run.draw();  // the first drawing rasterises at this size
    for (auto _ : state) run.draw();
    state.counters["frame"] = busiest.first;
    state.counters["animatedInView"] = static_cast<double>(animatorsInView(run.scene()));
    state.counters["spritesDrawn"] = static_cast<double>(run.runner.modules().render().lastFrame().spritesDrawn);
    state.counters["alive"] = player->alreadyDead2 ? 0.0 : 1.0;
}

void BM_ForestBusiestFrame2340x1080(benchmark::State& state) { drawBusiestFrame(state, "mainJungle", 2340, 1080); }
BENCHMARK(BM_ForestBusiestFrame2340x1080)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Every world's busiest frame at 1280x720, named after the world.
    for (const progress::WorldEntry& world : progress::worlds) {
        const std::string scene(world.scene);
        benchmark::RegisterBenchmark(("BM_BusiestFrame1280x720/" + std::string(world.name)).c_str(),
                                     [scene](benchmark::State& state) { drawBusiestFrame(state, scene, 1280, 720); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
