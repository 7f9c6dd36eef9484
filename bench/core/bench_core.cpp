// Cost of the engine core's frame: 1,000 objects each with one small component
// (target: under 50 us per frame in a release build), plus the task phase, the
// create/destroy churn of a running level and a lookup by name.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefab.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Scene;

// Moves its object left, as a tile does.
class Mover : public Component {
public:
    // The step scales with the frame's time, so the speed does not depend on the frame rate: a
    // deltaTime of 0.02 moves the object by 0.14.
    void update() override { transform().translate({-7.0f * time().deltaTime(), 0.0f, 0.0f}, platform::Space::world); }
};

// Does next to no work of its own, so the time of a frame full of these is nearly all the engine's
// cost of reaching each component.
class Counter : public Component {
public:
    void update() override { ++frames; }
    int frames = 0;
};

// Has no update(), only a task started once, so what it adds to a frame is the keeping of one
// waiting task.
class Sleeper : public Component {
public:
    void start() override { startTask(nap()); }
    platform::Task nap() {
        // The loop waits again whenever a wait ends, so the task never finishes and the number of
        // waiting tasks holds however many frames are measured.
        for (;;) co_await wait(1000.0);
    }
};

// The seed is fixed so that repeated runs start from the same random state and their times can be
// compared.
Engine::Settings headless() {
    Engine::Settings settings;
    settings.headless = true;
    settings.seed = 1;
    return settings;
}

// Fills a new scene with objects named "object0" up to "object" plus objects - 1, each with one C.
// The name lookup below relies on this numbering.
template <class C>
void fill(Engine& engine, int objects) {
    // The count is captured by value because the scene registry keeps the builder beyond this
    // statement.
    engine.scenes().add("bench", [objects](Scene& scene) {
        for (int i = 0; i < objects; ++i) scene.createObject("object" + std::to_string(i)).addComponent<C>();
    });
    // The scene must be registered under this name first. Callers use the filled scene straight
    // after this call, without running a frame in between.
    engine.scenes().load("bench");
}

void BM_FrameOf1000ObjectsWithACounter(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    Engine engine(headless());
    fill<Counter>(engine, 1000);
    for (auto _ : state) engine.runFrame();
    // Must match the count given to fill(): the rate reported is then objects per second, not
    // frames per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000ObjectsWithACounter)->Unit(benchmark::kMicrosecond);

void BM_FrameOf1000ObjectsMovingTheirTransform(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    Engine engine(headless());
    fill<Mover>(engine, 1000);
    for (auto _ : state) engine.runFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000ObjectsMovingTheirTransform)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000WaitingTasks(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    Engine engine(headless());
    fill<Sleeper>(engine, 1000);
    for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_FrameWith1000WaitingTasks)->Unit(benchmark::kMicrosecond);

// A level's churn: each frame ten copies of a small tree (a root and three
// children) are made and ten destroyed, among 1,000 other objects.
void BM_FrameInstantiatingAndDestroyingTenTrees(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    Engine engine(headless());
    fill<Counter>(engine, 1000);
    const platform::Prefab tree("tile", [](Scene& scene) -> GameObject& {
        GameObject& root = scene.createObject("tile");
        root.addComponent<Mover>();
        for (int i = 0; i < 3; ++i) scene.createObject("part", root).addComponent<Counter>();
        return root;
    });
    // The reference is held through the whole loop, which works because no other scene is loaded
    // meanwhile.
    Scene& scene = *engine.activeScene();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            platform::Ref<GameObject> copy = scene.instantiate(tree, {20.0f, 5.0f, 0.0f});
            // The delay lets copies from several frames live side by side. With frames of 0.02,
            // for example, about five frames' worth are waiting, some 50 trees, before as many go
            // as come.
            scene.destroy(*copy, 0.1f);
        }
        engine.runFrame();
    }
}
BENCHMARK(BM_FrameInstantiatingAndDestroyingTenTrees)->Unit(benchmark::kMicrosecond);

void BM_FindByNameAmong1000(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::warning);
    Engine engine(headless());
    fill<Counter>(engine, 1000);
    // With 1,000 objects this is the last name created, so a search in creation order has to pass
    // all the others.
    for (auto _ : state) benchmark::DoNotOptimize(engine.find("object999"));
}
BENCHMARK(BM_FindByNameAmong1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
