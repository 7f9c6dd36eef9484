// Cost of one software-rendered 1280x720 frame (the headless screenshot path and
// the slowest renderer the game can fall back to) with 200 sprites over a
// repeating background: target under 4 ms in a release build. Also the same
// frame with 200 animated sprites (the animators' step included), and the first
// frame, which rasterises every sprite.

#include <benchmark/benchmark.h>

#include <SDL2/SDL_render.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/animation_library.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec2;
using platform::Vec3;
using namespace platform::render;

fs::path assets() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }

// A run scene's worth of sprites: a background, the ground, and `count` sprites
// (nuts, tiles, hazards) spread over the screen, a tenth of them turned and a
// tenth half see-through, as a level shows them.
struct BenchScene {
    // Sets the renderer before loading the scene, then builds the scene through the engine's
    // registry. The builder captures this to reach the sprite library, so the object must stay
    // where it was constructed.
    explicit BenchScene(int count, bool animated)
        : assembly(settings()), engine(assembly.engine()), sprites(assembly.sprites()), module(assembly.render()) {
        assembly.setRenderer(Renderer::createHeadless(1280, 720));
        renderer = assembly.renderer();
        engine.scenes().add("bench", [this, count, animated](platform::Scene& scene) {
            scene.createObject("Main Camera").addComponent<Camera>();
            auto& background = scene.createObject("background").addComponent<SpriteRenderer>(
                sprites.get("engine/hill.svg"));
            // 17.8 by 10 has the 16:9 shape of the 1280x720 picture, so the background fills it.
            background.setSize(Vec2{17.8f, 10.0f});
            background.setSortingOrder(-10);
            // Shifting the texture by part of its width brings the place where it repeats into
            // view, so the wrapped drawing is measured too.
            background.material().setMainTextureOffset(Vec2{0.37f, 0.0f});
            auto& ground = scene.createObject("ground").addComponent<SpriteRenderer>(
                sprites.get("engine/square_white.svg"));
            ground.setSize(Vec2{18.0f, 1.5f});
            // At 1.5 high and centred on -4.25, the ground reaches from -5 to -3.5, along the
            // bottom of a view 10 high.
            ground.transform().setPosition(Vec3{0.0f, -4.25f, 0.0f});
            const char* pictures[] = {"engine/walker_0.svg", "engine/square_red.svg", "engine/quadrants.svg",
                                      "engine/square_blue.svg"};
            for (int i = 0; i < count; ++i) {
                platform::GameObject& object = scene.createObject("sprite" + std::to_string(i));
                // Lays the sprites out in rows of 20: number 45 is in column 5 of row 2, at x =
                // -4.0 and y = -1.5. With 200 sprites the grid has ten rows, up to y = 3.75.
                const float x = -8.5f + static_cast<float>(i % 20) * 0.9f;
                const float y = -3.0f + static_cast<float>(i / 20) * 0.75f;
                object.transform().setPosition(Vec3{x, y, 0.0f});
                // Five sizes from 0.6 to 1.0. As 4 pictures and 5 sizes share no factor, every
                // picture turns up in every size within 20 sprites.
                const float scale = 0.6f + 0.1f * static_cast<float>(i % 5);
                object.transform().setLocalScale(Vec3{scale, scale, 1.0f});
                // Number 3 turns by 45 and number 13 by 90, while 63 gets an angle of 0. The
                // remainder differs from the one for see-through sprites, so no sprite is both.
                if (i % 10 == 3) object.transform().setLocalRotation(15.0f * static_cast<float>(i % 7));
                auto& sprite = object.addComponent<SpriteRenderer>(sprites.get(pictures[i % 4]));
                sprite.setSortingOrder(i % 3);
                if (i % 10 == 7) sprite.setColor(platform::Color::white(0.5f));
                if (animated) object.addComponent<Animator>("Animation/sample_walker");
            }
        });
        engine.scenes().load("bench");
    }

    // Static because the constructor calls it to create the assembly, before any member exists.
    static platform::assembly::Settings settings() {
        platform::assembly::Settings settings;
        settings.seed = 7;
        settings.assets = assets();
        // The animators ask for "Animation/sample_walker"; this rule ties that prefix to the
        // folder "animation" and the ending ".json".
        settings.resourceRules = [](platform::Resources& resources) {
            resources.mapFolder("Animation/", "animation", ".json");
        };
        return settings;
    }

    // Must stay the first member: the references below are bound to parts of it, and members are
    // initialised in the order of their declaration.
    platform::assembly::EngineAssembly assembly;
    platform::Engine& engine;
    SpriteLibrary& sprites;
    RenderModule& module;
    // Not owned: it points to the renderer handed to the assembly, and is null until the
    // constructor has set it.
    Renderer* renderer = nullptr;
};

// SDL queues drawing commands, so the flush makes the software renderer do its work here, inside
// the measured time.
void drawOnce(BenchScene& scene) {
    scene.module.drawFrame();
    SDL_RenderFlush(scene.renderer->sdl());
    scene.renderer->endFrame();
}

void BM_SoftwareFrame1280x720With200Sprites(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    BenchScene scene(200, false);
    drawOnce(scene);  // the first frame rasterises; measured on its own below
    for (auto _ : state) drawOnce(scene);
    // At most 202 here: the 200 sprites, the background and the ground. Fewer means some were not
    // drawn.
    state.counters["spritesDrawn"] = static_cast<double>(scene.module.lastFrame().spritesDrawn);
    // Includes the drawing before the loop. It should not grow with the number of iterations; if
    // it does, sprites are being rasterised again in steady frames.
    state.counters["rasterisations"] = static_cast<double>(scene.renderer->spriteTextures().rasterCount());
}
BENCHMARK(BM_SoftwareFrame1280x720With200Sprites)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame1280x720With200AnimatedSprites(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    BenchScene scene(200, true);
    // One engine frame and one drawing go first, so that starting the animators and rasterising
    // their first pictures stay out of the measurement.
    scene.engine.runFrame();
    drawOnce(scene);
    for (auto _ : state) {
        scene.engine.runFrame();  // plays the 200 animators
        drawOnce(scene);
    }
    state.counters["rasterisations"] = static_cast<double>(scene.renderer->spriteTextures().rasterCount());
}
BENCHMARK(BM_SoftwareFrame1280x720With200AnimatedSprites)->Unit(benchmark::kMillisecond);

void BM_FirstFrameRasterisesEverySprite(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    BenchScene scene(200, false);
    for (auto _ : state) {
        // Emptying the textures in each iteration makes every frame a first one, so no warm-up
        // drawing is needed. The clearing itself is part of the time.
        scene.renderer->spriteTextures().clear();
        drawOnce(scene);
    }
    // Because the textures are cleared before each drawing, this is the number one frame needs,
    // not a total over the iterations.
    state.counters["texturesMade"] = static_cast<double>(scene.renderer->spriteTextures().textureCount());
}
BENCHMARK(BM_FirstFrameRasterisesEverySprite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
