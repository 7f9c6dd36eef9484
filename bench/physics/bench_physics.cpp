// One physics step with 200 bodies (target: under 0.3 ms in a release build).
//
//   pile:      200 dynamic boxes and circles settled in a heap on the ground,
//              every one touching others (the solver's worst case here).
//   run scene: what a run looks like: the player, 150 pick-ups and hazards as
//              kinematic triggers on 49 tiles moved by their transforms,
//              fixed zones; the full module step (transforms in, Box2D,
//              trigger overlaps between non-dynamic bodies, transforms out,
//              contact dispatch).

#include <benchmark/benchmark.h>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace {

using namespace platform::physics;
using platform::Vec2;
using platform::Vec3;

constexpr float kStep = 0.02f;

void pileOfBodies(benchmark::State& state) {
    World world;
    BodySettings ground;
    ground.type = BodyType::Static;
    ground.pose.position = {0.0f, -1.0f};
    world.addBody(1000, ground);
    ColliderSettings floor;
    floor.shape = BoxShape{Vec2{}, Vec2{30.0f, 1.0f}, 0.0f};
    world.addCollider(1000, 1000, floor);
    for (int i = 0; i < 200; ++i) {
        BodySettings b;
        b.pose.position = {static_cast<float>(i % 20) * 1.1f - 11.0f, 1.0f + static_cast<float>(i / 20) * 1.1f};
        world.addBody(static_cast<BodyKey>(i), b);
        ColliderSettings c;
        if (i % 2 == 0) {
            c.shape = BoxShape{Vec2{}, Vec2{0.5f, 0.5f}, 0.0f};
        } else {
            c.shape = CircleShape{Vec2{}, 0.5f};
        }
        world.addCollider(static_cast<ColliderKey>(i), static_cast<BodyKey>(i), c);
    }
    for (int i = 0; i < 300; ++i) {  // let the heap settle
        world.step(kStep);
        world.takeContacts();
    }
    for (auto _ : state) {
        world.step(kStep);
        benchmark::DoNotOptimize(world.takeContacts());
    }
    state.counters["bodies"] = static_cast<double>(world.bodyCount() - 1);
}
BENCHMARK(pileOfBodies)->Unit(benchmark::kMicrosecond);

struct RunScene {
    // The engine as the game assembles it, with no files; only its physics is stepped here.
    platform::assembly::EngineAssembly assembly{{.seed = 1, .assets = "/nonexistent/runner-bench-physics"}};
    platform::Engine& engine = assembly.engine();
    PhysicsModule& physics = assembly.physics();
    std::vector<platform::GameObject*> tiles;

    RunScene() {
        engine.scenes().add("bench", [](platform::Scene&) {});
        engine.scenes().load("bench");
        platform::Scene& scene = *engine.scenes().active();

        platform::GameObject& player = scene.createObject("player");
        player.setTag("Player");
        player.transform().setPosition(Vec3{-1.88f, 1.0f, 0.0f});
        player.addComponent<BoxCollider2D>().setSize(Vec2{0.8f, 1.2f});
        auto& rb = player.addComponent<Rigidbody2D>();
        rb.setConstraints(Constraints{false, false, true});
        rb.setGravityScale(4.0f);

        for (const float x : {-8.0f, 0.0f, 12.0f}) {  // fixed zones: kill zone, activation, tile end check
            platform::GameObject& zone = scene.createObject("zone");
            zone.transform().setPosition(Vec3{x, 0.0f, 0.0f});
            auto& box = zone.addComponent<BoxCollider2D>();
            box.setSize(Vec2{0.5f, 20.0f});
            box.setTrigger(true);
        }
        // 49 tiles, each a kinematic body with a ground collider and three
        // trigger pick-ups of their own kinematic bodies riding on it.
        for (int t = 0; t < 49; ++t) {
            platform::GameObject& tile = scene.createObject("tile");
            tile.transform().setPosition(Vec3{static_cast<float>(t) * 3.0f - 20.0f, 0.0f, 0.0f});
            tile.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
            auto& groundBox = tile.addComponent<BoxCollider2D>();
            groundBox.setSize(Vec2{3.0f, 0.5f});
            groundBox.setOffset(Vec2{0.0f, -0.25f});
            for (int n = 0; n < 3; ++n) {
                platform::GameObject& nut = scene.createObject("nut", tile);
                nut.setTag("nut");
                nut.transform().setLocalPosition(Vec3{static_cast<float>(n) - 1.0f, 1.0f, 0.0f});
                nut.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
                auto& c = nut.addComponent<CircleCollider2D>();
                c.setRadius(0.2f);
                c.setTrigger(true);
            }
            tiles.push_back(&tile);
        }
    }

    void step() {
        for (platform::GameObject* tile : tiles) {
            tile->transform().translate(Vec3{-7.0f * kStep, 0.0f, 0.0f});
            if (tile->transform().position().x < -80.0f) tile->transform().translate(Vec3{147.0f, 0.0f, 0.0f});
        }
        physics.physicsStep(engine, kStep);
        physics.dispatchContacts(engine);
    }
};

void runSceneStep(benchmark::State& state) {
    RunScene scene;
    for (int i = 0; i < 100; ++i) scene.step();
    for (auto _ : state) scene.step();
    state.counters["bodies"] = static_cast<double>(scene.physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(scene.physics.colliderCount());
}
BENCHMARK(runSceneStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
