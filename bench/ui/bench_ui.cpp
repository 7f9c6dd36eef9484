// UI text figures: 20 steady texts over 600 frames (how often a text is shaped
// again after the first frame: the target is 0) and what drawing them costs on
// a 1280x720 software-rendered frame; also the price of shaping one text anew.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_texture.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::ui::Text;
using platform::ui::TextTexture;

const std::array<std::string, 4> sampleTexts{
    "Score 12500",
    "\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xBE\xD1\x80\xD0\xB4 350 \xD0\xBC",                          // Рекорд 350 м
    "\xD8\xA7\xD9\x84\xD9\x86\xD9\x82\xD8\xA7\xD8\xB7 120",                                    // النقاط 120
    "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\x95\xE0\xA5\x8B\xE0\xA4\xB0 12500",                      // स्कोर 12500
};

// A headless engine with the UI and a canvas of 20 texts in the four scripts.
struct TextScene {
    TextScene() : assembly(settings()), engine(assembly.engine()), ui(assembly.ui()) {
        engine.scenes().add("bench", [](platform::Scene&) {});
        engine.scenes().load("bench");
        platform::Scene& scene = *engine.activeScene();
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<platform::ui::Canvas>();
        for (int i = 0; i < 20; ++i) {
            GameObject& object = scene.createObject("text" + std::to_string(i), canvas);
            auto& rect = object.addComponent<platform::ui::RectTransform>();
            rect.place({0.0f, 1.0f}, {40.0f + static_cast<float>(i % 2) * 900.0f, -40.0f - static_cast<float>(i / 2) * 100.0f},
                       {860.0f, 90.0f}, {0.0f, 1.0f});
            Text& text = object.addComponent<Text>();
            text.setText(sampleTexts[static_cast<std::size_t>(i) % sampleTexts.size()]);
            text.setFontSize(48);
        }
        renderer = platform::render::Renderer::createHeadless(1280, 720);
    }
    ~TextScene() {
        if (renderer) TextTexture::releaseAllOf(renderer->sdl());
    }
    static platform::assembly::Settings settings() {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        // No files of the game: the texts are set here and the fonts are the system's.
        return {.seed = 1, .assets = "/nonexistent/runner-bench-ui"};
    }
    void frame() {
        engine.runFrame();
        renderer->beginFrame(platform::Color::black());
        ui.draw(*renderer);
        renderer->endFrame();
    }

    platform::assembly::EngineAssembly assembly;
    Engine& engine;
    platform::ui::UiSystem& ui;
    std::unique_ptr<platform::render::Renderer> renderer;
};

// 600 frames of 20 unchanged texts: re-renders after the first frame (target 0).
void BM_SteadyTexts600Frames(benchmark::State& state) {
    TextScene scene;
    if (!scene.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    std::uint64_t rerenders = 0;
    for (auto _ : state) {
        scene.frame();  // the first frame shapes all 20
        const std::uint64_t afterFirst = TextTexture::totalRenderCount();
        for (int i = 1; i < 600; ++i) scene.frame();
        rerenders += TextTexture::totalRenderCount() - afterFirst;
        state.PauseTiming();
        for (auto& object : scene.engine.activeScene()->objects()) {
            if (Text* text = object->getComponent<Text>()) text->setText(text->text() + " ");  // fresh for the next round
        }
        state.ResumeTiming();
    }
    state.counters["rerenders_after_first_frame"] =
        benchmark::Counter(static_cast<double>(rerenders), benchmark::Counter::kAvgIterations);
    state.counters["frame_us"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SteadyTexts600Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drawing the 20 steady texts onto a 1280x720 software frame (no engine frame).
void BM_DrawTwentySteadyTexts(benchmark::State& state) {
    TextScene scene;
    if (!scene.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    scene.frame();
    const std::uint64_t before = TextTexture::totalRenderCount();
    for (auto _ : state) {
        scene.renderer->beginFrame(platform::Color::black());
        scene.ui.draw(*scene.renderer);
        scene.renderer->endFrame();
    }
    state.counters["rerenders"] = static_cast<double>(TextTexture::totalRenderCount() - before);
}
BENCHMARK(BM_DrawTwentySteadyTexts)->Unit(benchmark::kMicrosecond);

// The same frame without the texts: subtract it from the figure above for the texts alone.
void BM_FrameWithoutTexts(benchmark::State& state) {
    TextScene scene;
    if (!scene.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        scene.renderer->beginFrame(platform::Color::black());
        scene.renderer->endFrame();
    }
}
BENCHMARK(BM_FrameWithoutTexts)->Unit(benchmark::kMicrosecond);

// Shaping and rasterising one text anew (what a change of content costs), per script.
void BM_ShapeOneText(benchmark::State& state) {
    TextScene scene;
    if (!scene.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    platform::ui::TextAppearance appearance;
    appearance.content = sampleTexts[static_cast<std::size_t>(state.range(0))];
    appearance.style.pixelSize = 32;
    TextTexture texture;
    int counter = 0;
    for (auto _ : state) {
        appearance.colour.g = static_cast<std::uint8_t>(++counter);  // a change each time
        benchmark::DoNotOptimize(texture.update(scene.renderer->sdl(), scene.ui.fonts(), appearance));
    }
    texture.release();
    static const std::array<const char*, 4> scriptNames{"latin", "cyrillic", "arabic", "devanagari"};
    state.SetLabel(scriptNames[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_ShapeOneText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
