// The sandbox scene as the runner builds it (every module of the app, headless),
// filled up to 200 sprites and 20 texts, drawn by the software renderer at
// 1280x720: the cost of drawing one frame (target under 4 ms in a release
// build), of a whole frame with physics, animators and UI, and how often a text
// is shaped again during 600 steady frames after the first (target 0).

#include <benchmark/benchmark.h>

#include <SDL2/SDL_render.h>

#include <array>
#include <memory>
#include <string>

#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/render/animator.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_texture.h"
#include "sandbox/scene.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::render::SpriteRenderer;
using platform::ui::Text;

constexpr std::size_t spriteCount = 200;
constexpr std::size_t textCount = 20;

const std::array<std::string, 4> scoreTexts{"Score 12500", "Рекорд 350 м", "النقاط 120", "स्कोर 12500"};

// The pick-ups of a level's stretch, spread over the screen: a tenth turned, a
// tenth half see-through, every fourth nut wobbling with its controller.
void addPickups(platform::Scene& scene, std::size_t count) {
    auto& sprites = *scene.engine().service<platform::render::SpriteLibrary>();
    const std::array<const char*, 4> pictures = {"pickups/nut_0.svg", "pickups/jewel.svg", "pickups/magnet.svg",
                                                 "pickups/super_power.svg"};
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& object = scene.createObject("benchPickup" + std::to_string(i));
        const float x = -8.4f + static_cast<float>(i % 24) * 0.73f;
        const float y = -3.4f + static_cast<float>(i / 24) * 0.8f;
        object.transform().setPosition(Vec3{x, y, 0.0f});
        if (i % 10 == 3) object.transform().setLocalRotation(12.0f * static_cast<float>(i % 7));
        auto& sprite = object.addComponent<SpriteRenderer>(sprites.get(pictures[i % pictures.size()]));
        sprite.setSortingOrder(1);
        if (i % 10 == 7) sprite.setColor(platform::Color::white(0.5f));
        if (i % 16 == 0) object.addComponent<platform::render::Animator>("Animation/nut");
    }
}

// Counters along the bottom of the screen, in the four scripts.
void addCounters(platform::Scene& scene, std::size_t count) {
    GameObject* canvas = scene.find("Canvas");
    if (canvas == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& object = scene.createObject("benchCounter" + std::to_string(i), *canvas);
        const float x = 40.0f + static_cast<float>(i % 4) * 470.0f;
        const float y = 880.0f + static_cast<float>(i / 4) * 90.0f;
        object.addComponent<platform::ui::RectTransform>().place({0.0f, 1.0f}, {x, -y}, {440.0f, 80.0f},
                                                                 {0.0f, 1.0f});
        Text& text = object.addComponent<Text>();
        text.setText(scoreTexts[i % scoreTexts.size()]);
        text.setFontSize(40);
        text.raycastTarget = false;
    }
}

// Those on shown objects (the ad overlay's hidden texts do not count).
template <class T>
std::size_t countOf(const platform::Scene& scene) {
    std::size_t count = 0;
    for (const auto& object : scene.objects())
        if (object->activeInHierarchy()) count += object->getComponents<T>().size();
    return count;
}

struct SandboxBench {
    SandboxBench()
        : runner(settings()), engine(runner.engine()), modules(runner.modules()) {
        engine.scenes().add("sandbox", sandbox::buildSandbox);
        engine.scenes().load("sandbox");
        scene = engine.activeScene();
        // Topped up once the scene has started (its first jewel is in place).
        const std::size_t sprites = countOf<SpriteRenderer>(*scene);
        if (sprites < spriteCount) addPickups(*scene, spriteCount - sprites);
        const std::size_t texts = countOf<Text>(*scene);
        if (texts < textCount) addCounters(*scene, textCount - texts);
    }
    static game::assembly::Settings settings() {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        game::assembly::Settings settings;
        settings.seed = 7;
        settings.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
        settings.picture = game::assembly::PictureSize{1280, 720};
        return settings;
    }

    void draw() {
        modules.render().drawFrame();
        modules.renderer()->endFrame();
    }

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    platform::assembly::EngineAssembly& modules;
    platform::Scene* scene = nullptr;
};

void reportScene(benchmark::State& state, SandboxBench& bench) {
    state.counters["sprites"] = static_cast<double>(countOf<SpriteRenderer>(*bench.scene));
    state.counters["texts"] = static_cast<double>(countOf<Text>(*bench.scene));
    state.counters["spritesDrawn"] = static_cast<double>(bench.modules.render().lastFrame().spritesDrawn);
}

void BM_SandboxSoftwareDraw1280x720(benchmark::State& state) {
    SandboxBench bench;
    bench.engine.runFrame();
    bench.draw();  // the first frame rasterises the sprites and shapes the texts
    for (auto _ : state) bench.draw();
    reportScene(state, bench);
}
BENCHMARK(BM_SandboxSoftwareDraw1280x720)->Unit(benchmark::kMillisecond);

void BM_SandboxWholeFrame1280x720(benchmark::State& state) {
    SandboxBench bench;
    bench.engine.runFrame();
    bench.draw();
    for (auto _ : state) {
        bench.engine.runFrame();  // physics, animators, UI input, the scene's components
        bench.draw();
    }
    reportScene(state, bench);
}
BENCHMARK(BM_SandboxWholeFrame1280x720)->Unit(benchmark::kMillisecond);

// Not a timing: how many texts were shaped again in 600 steady frames.
void BM_SandboxTextRerenders600Frames(benchmark::State& state) {
    SandboxBench bench;
    const std::uint64_t beforeFirst = platform::ui::TextTexture::totalRenderCount();
    bench.engine.runFrame();
    bench.draw();
    const std::uint64_t afterFirst = platform::ui::TextTexture::totalRenderCount();
    std::uint64_t rerenders = 0;
    for (auto _ : state) {
        const std::uint64_t before = platform::ui::TextTexture::totalRenderCount();
        for (int frame = 0; frame < 600; ++frame) {
            bench.engine.runFrame();
            bench.draw();
        }
        rerenders += platform::ui::TextTexture::totalRenderCount() - before;
    }
    state.counters["shapedInFirstFrame"] = static_cast<double>(afterFirst - beforeFirst);
    state.counters["rerendersAfterFirst"] = static_cast<double>(rerenders);
    reportScene(state, bench);
}
BENCHMARK(BM_SandboxTextRerenders600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
