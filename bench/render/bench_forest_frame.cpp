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
// The forest's frame is also drawn while the slow-down's tint lasts, and in
// its half-second fade (a new tint every frame). --pictures=DIR saves each
// case's first frame, to compare two builds' pictures pixel by pixel.
//
// Measured on the 15-core build machine under load (load average 12-26, Dec
// 2026), medians of 3, before and after the span copies (span_map.h) in turn,
// four rounds: at 2340x1080 6.7-10.7 ms before, 2.8-4.1 ms after; in the
// slow-down 18.6-24.6 ms before, 3.2-4.0 ms after; in its fade 18.4-25.5 ms
// before, 5.7-6.6 ms after; at 1280x720 2.7-5.6 ms before, 0.9-3.6 ms after
// (every world). What is left of the wide frame is mostly copying the two
// backgrounds' opaque pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "platform/render/sprite_renderer.h"
#include "run/move_sc.h"
#include "progress/world_table.h"
#include "run/run_feedback.h"
#include "scenes/scene_list.h"

namespace {

constexpr int framesSearched = 40 * 60;
// Set by --pictures=DIR: each case's first frame is also saved there as a PNG,
// to compare the pictures of two builds pixel by pixel.
std::filesystem::path picturesDir;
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

// How the scenery looks in the measured frame: as drawn, cooled by the
// slow-down's tint (held), or in the tint's half-second fade (a new tint in
// every frame).
enum class Scenery { plain, slowDown, slowDownFading };

// Frames the slow-down runs before the busy frame: its tint has fully come in.
constexpr int slowDownLead = 60;

platform::Color fadeStep(float level) {
    const platform::Color from = platform::Color::white();
    const platform::Color to = game::RunFeedback::slowTint;
    return platform::Color{from.r + (to.r - from.r) * level, from.g + (to.g - from.g) * level,
                           from.b + (to.b - from.b) * level, 1.0f};
}

void colourScenery(game::RunFeedback& feedback, platform::Color colour) {
    for (const auto& picture : feedback.scenery)
        if (platform::render::SpriteRenderer* look = picture.get()) look->setColor(colour);
}

void drawBusiestFrame(benchmark::State& state, const std::string& scene, int width, int height,
                      Scenery scenery = Scenery::plain) {
    static std::map<std::string, std::pair<int, std::size_t>> found;
    if (!found.contains(scene)) found[scene] = busiestFrame(scene);
    const std::pair<int, std::size_t> busiest = found[scene];
    WorldRun run(scene, width, height);
    const int slowDownFrom = scenery == Scenery::plain ? busiest.first + 1 : std::max(1, busiest.first - slowDownLead);
    for (int frame = 1; frame <= busiest.first; ++frame) {
        // Only the tint: the slow-down's speeds would change the run.
        if (frame == slowDownFrom)
            if (game::move_sc* player = run.player()) player->slowPowerOn = true;
        run.engine.runFrame();
    }
    game::move_sc* player = run.player();
    if (player == nullptr) {
        state.SkipWithError(("no player in the run of " + scene).c_str());
        return;
    }
    // The magnet's field round the runner, and a nut caught at the runner.
    if (platform::GameObject* magnet = player->playerMagnet.get()) magnet->setActive(true);
    run.engine.runFrame();
    auto* feedback = player->gameObject().getComponent<game::RunFeedback>();
    if (feedback != nullptr) {
        platform::Contact nut;
        nut.other = player->gameObject().ref();
        nut.otherTag = "nut";
        feedback->onTriggerEnter(nut);
    }
    if (scenery != Scenery::plain && (feedback == nullptr || feedback->tintLevel() < 1.0f)) {
        state.SkipWithError(("the slow-down's tint is not on in the run of " + scene).c_str());
        return;
    }
    if (scenery == Scenery::slowDownFading) colourScenery(*feedback, fadeStep(0.5f));  // the picture halfway
    // The first drawing rasterises at this size. Its picture is the one saved:
    // the frames after it move on (the sprites' animations run in the drawing).
    run.runner.modules().render().drawFrame();
    if (!picturesDir.empty()) {
        const char* look = scenery == Scenery::plain ? "" : scenery == Scenery::slowDown ? "_slow" : "_fading";
        const std::string name = scene + "_" + std::to_string(width) + "x" + std::to_string(height) + look + ".png";
        run.runner.modules().renderer()->saveScreenshot(picturesDir / name);
    }
    run.runner.modules().renderer()->endFrame();
    // The fade's 30 steps, one per frame, over and over.
    constexpr int fadeSteps = 30;
    int step = 0;
    for (auto _ : state) {
        if (scenery == Scenery::slowDownFading) {
            colourScenery(*feedback, fadeStep(static_cast<float>(step % fadeSteps + 1) / fadeSteps));
            ++step;
        }
        run.draw();
    }
    state.counters["frame"] = busiest.first;
    state.counters["animatedInView"] = static_cast<double>(animatorsInView(run.scene()));
    state.counters["spritesDrawn"] = static_cast<double>(run.runner.modules().render().lastFrame().spritesDrawn);
    state.counters["alive"] = player->alreadyDead2 ? 0.0 : 1.0;
}

void BM_ForestBusiestFrame2340x1080(benchmark::State& state) { drawBusiestFrame(state, "mainJungle", 2340, 1080); }
BENCHMARK(BM_ForestBusiestFrame2340x1080)->Unit(benchmark::kMillisecond);

// The same frame while the slow-down's tint lasts, and during its fade.
void BM_ForestSlowDownFrame2340x1080(benchmark::State& state) {
    drawBusiestFrame(state, "mainJungle", 2340, 1080, Scenery::slowDown);
}
BENCHMARK(BM_ForestSlowDownFrame2340x1080)->Unit(benchmark::kMillisecond);
void BM_ForestSlowDownFadingFrame2340x1080(benchmark::State& state) {
    drawBusiestFrame(state, "mainJungle", 2340, 1080, Scenery::slowDownFading);
}
BENCHMARK(BM_ForestSlowDownFadingFrame2340x1080)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string picturesFlag = "--pictures=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(picturesFlag, 0) != 0) continue;
        picturesDir = argument.substr(picturesFlag.size());
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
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
