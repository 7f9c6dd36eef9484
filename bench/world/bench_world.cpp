// The cost of the world's components in a run: an endless level of six
// populated patterns (ground, end marker, eight nuts, a bat and a bear woken by
// the activation zone, a land piece, a pendulum) scrolling by for 10,000
// headless frames while the distance rises as in a run, with both scrolling
// backgrounds. It prints the median and 99th percentile of the whole frame and
// of the physics step alone in the same frames, so the engine's and the
// components' share shows as a ratio.
//
//   bench_world [frames]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "frame_timing.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs_store.h"
#include "run/move_sc.h"
#include "world/backgrounds/scrolling_background.h"
#include "world/carriers/land_movement.h"
#include "world/collectibles/nuts.h"
#include "world/hazards/hazard_members.h"
#include "world/hazards/pendulum.h"
#include "world/speed/tile_speed.h"
#include "world/stream/repeating_bg.h"
#include "world/stream/tile_end_check.h"

namespace {

using bench_world::Clock;
using bench_world::percentile;
using bench_world::StepClock;
using bench_world::StepEnd;
using bench_world::StepStart;
using platform::GameObject;

// Pattern width, stream start and zone sizes are shared by pattern() and buildLevel(), because
// checkX only works out if both use the same numbers.
constexpr float patternWidth = 20.0f;
constexpr float startXTile = 30.0f;
constexpr float checkWidth = 4.0f;
constexpr float markerWidth = 0.5f;
// Here 30 - 10 - 2 - 0.25 = 17.75, which puts the check's right edge at 19.75. The end marker's
// left edge gets there when its pattern's root is at x = 10. That pattern then ends at 20, exactly
// where one with its root at 30 begins, so neighbours join without gap or overlap. Changing a
// width without this formula breaks the joint.
constexpr float checkX = startXTile - patternWidth / 2.0f - checkWidth / 2.0f - markerWidth / 2.0f;

// The position is local to the parent, so a part given at x = 4 sits 4 units right of its
// pattern's root and travels with it.
GameObject& child(platform::Scene& s, GameObject& parent, const char* name, const char* tag, platform::Vec2 at) {
    GameObject& o = s.createObject(name, parent);
    o.setTag(tag);
    o.transform().setLocalPosition(platform::Vec3(at));
    return o;
}

// The index goes only into the prefab's name. The builder captures nothing, so every pattern has
// the same contents and the cost does not depend on which one the stream picks.
platform::Prefab pattern(int index) {
    return platform::Prefab("pattern" + std::to_string(index), [](platform::Scene& s) -> GameObject& {
        GameObject& root = s.createObject("tile");
        root.addComponent<game::tileSpeed>();
        // Centred 8 below the root and 1 high, so the ground's top is at -7.5; it spans x from -10
        // to 10, the full pattern width.
        child(s, root, "ground", "Ground", {0.0f, -8.0f})
            .addComponent<platform::physics::BoxCollider2D>()
            .setSize({patternWidth, 1.0f});
        // Centred on the pattern's right edge, from 9.75 to 10.25; checkX counts on this place and
        // width.
        child(s, root, "end", "tileEnd", {patternWidth / 2.0f, -5.0f})
            .addComponent<platform::physics::BoxCollider2D>()
            .setSize({markerWidth, 0.5f});
        for (int i = 0; i < 8; ++i) {
            // The eight nuts stand 2 apart, at x = -8, -6 and so on up to 6.
            GameObject& nut = child(s, root, "nut", "nut", {-8.0f + 2.0f * static_cast<float>(i), -6.5f});
            auto& trigger = nut.addComponent<platform::physics::CircleCollider2D>();
            trigger.setRadius(0.25f);
            trigger.setTrigger(true);
            // Without gravity the body stays at its height instead of falling away from the
            // pattern.
            nut.addComponent<platform::physics::Rigidbody2D>().setGravityScale(0.0f);
            nut.addComponent<platform::render::SpriteRenderer>();
            nut.addComponent<game::nuts>();
        }
        for (const char* tag : {"bat", "bear"}) {
            // The second letter tells the two apart: 'a' in "bat" gives x = 4, 'e' in "bear" gives
            // x = 8. The same test picks the movement component below, so another tag in this list
            // needs its own case in both places.
            GameObject& h = child(s, root, tag, tag, {tag[1] == 'a' ? 4.0f : 8.0f, -3.0f});
            auto& box = h.addComponent<platform::physics::BoxCollider2D>();
            box.setSize({0.8f, 0.8f});
            box.setTrigger(true);
            h.addComponent<platform::render::SpriteRenderer>();
            if (tag[1] == 'a')
                h.addComponent<game::batMovement>();
            else
                h.addComponent<game::bearMovement>();
        }
        // The piece covers x from -5 to -3 and its top is at -6.8, just under the nut at x = -4,
        // whose circle reaches down to -6.75.
        GameObject& land = child(s, root, "land", "land", {-4.0f, -7.0f});
        land.addComponent<platform::physics::BoxCollider2D>().setSize({2.0f, 0.4f});
        land.addComponent<game::landMovement>();
        child(s, root, "swing", "Untagged", {0.0f, 0.0f}).addComponent<game::pendul>();
        return root;
    });
}

// Registered in main() as the builder of "mainJungle". main() later looks up "player" and
// "tileStream" by name and uses the results without a null check, so both names and their
// components have to stay.
void buildLevel(platform::Scene& s) {
    GameObject& player = s.createObject("player");
    player.setTag("Player");
    player.transform().setPosition({-5.0f, -2.7f, 0.0f});
    // Kinematic, so gravity and contacts do not move the player and it keeps its place while the
    // level passes.
    player.addComponent<platform::physics::Rigidbody2D>().setBodyType(platform::physics::BodyType::Kinematic);
    player.addComponent<platform::physics::BoxCollider2D>().setSize({1.0f, 1.0f});
    player.addComponent<game::move_sc>().setEnabled(false);  // the driver plays the run's part

    auto& stream = s.createObject("tileStream").addComponent<game::repeatingBG>();
    // Filled before the next line, which reads element 0.
    for (int i = 0; i < 6; ++i) stream.TilePatterns.push_back(pattern(i));
    // The opening pair is the first regular pattern and a seventh one, "pattern6", that is not in
    // TilePatterns.
    stream.TilePatternsFirstSTart = {stream.TilePatterns[0], pattern(6)};
    stream.startXTile = startXTile;
    // Builds a trigger 4 wide and 30 high centred on y = 0, so it reaches from -15 to 15 and
    // covers the height of the patterns' parts. The tag is a parameter because two zones carry one
    // of their own and the other two stay "Untagged".
    auto zone = [&](const char* name, const char* tag, float x) -> GameObject& {
        GameObject& o = s.createObject(name);
        o.setTag(tag);
        o.transform().setPosition({x, 0.0f, 0.0f});
        auto& box = o.addComponent<platform::physics::BoxCollider2D>();
        box.setSize({checkWidth, 30.0f});
        box.setTrigger(true);
        return o;
    };
    zone("check", "Untagged", checkX).addComponent<game::tileEndCheck>();
    zone("destroyCheck", "Untagged", -40.0f).addComponent<game::tileEndCheckDestroy>();
    // Covers x from 12 to 16, left of the check zone, which ends at 19.75.
    zone("activation", "nutIntial", 14.0f);
    zone("endOfTile", "deathPointEndTile", -30.0f);
    for (const char* name : {"far", "sky"}) {
        GameObject& bg = s.createObject(name);
        // The renderer is added first because bgRend is set from it. The name's first letter then
        // chooses the component: "far" gets scrollingBackground, "sky" gets scrollingBackground1.
        auto& picture = bg.addComponent<platform::render::SpriteRenderer>();
        if (name[0] == 'f')
            bg.addComponent<game::scrollingBackground>().bgRend = picture;
        else
            bg.addComponent<game::scrollingBackground1>().bgRend = picture;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // At least 100 frames are run, so the 99th percentile has something to choose from. An
    // argument of 20 becomes 100, and so does text that is no number, since atoi gives 0 for it.
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    platform::log::setMinimumLevel(platform::log::Level::warning);

    // Declared before the runner, so the clock and both modules are destroyed after the engine
    // they are joined to.
    StepClock stepClock;
    StepStart stepStart(stepClock);
    StepEnd stepEnd(stepClock);
    game::assembly::Settings settings;
    settings.seed = 17;
    // No files of the game: the level is built here, silent, without ads.
    settings.assets = "/nonexistent/runner-bench-world";
    settings.sounds = false;
    settings.texts = false;
    settings.withAds = false;
    // The stopwatch around the physics step: started after the input and the bot, stopped right after the physics.
    settings.parts.push_back({game::assembly::Stage::controls,
                              [&stepStart](platform::assembly::EngineAssembly& modules) { modules.join(stepStart); }});
    settings.parts.push_back({game::assembly::Stage::physics,
                              [&stepEnd](platform::assembly::EngineAssembly& modules) { modules.join(stepEnd); }});
    game::assembly::RunnerEngine runner(std::move(settings));
    platform::Engine& engine = runner.engine();
    runner.store().setInt("asGuest", 1);
    runner.store().setInt("firstPlaying", 2);
    engine.scenes().add("mainJungle", buildLevel);
    engine.scenes().load("mainJungle");
    // The component is found although buildLevel() disabled it. The reference is used in every
    // frame below, so the player must live as long as the loop.
    game::move_sc& run = *engine.find("player")->getComponent<game::move_sc>();

    std::vector<double> frameTimes, stepTimes;
    // Room for all samples up front, so no vector regrows between frames.
    frameTimes.reserve(static_cast<std::size_t>(frames));
    stepTimes.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Four metres a second, from the time rounded to tenths: 12.34 s becomes 12.3 s and then
        // 49.2 m. It is set before the frame runs and outside the timed span.
        run.meterCounter = std::round(static_cast<float>(engine.time().time()) * 10.0f) / 10.0f * 4.0f;
        // StepEnd adds to this value, so a frame with several physics steps reports their sum.
        // Without the reset, earlier frames would be counted again; a frame without a step records
        // 0.
        stepClock.frameSeconds = 0.0;
        const auto began = Clock::now();
        engine.runFrame();
        frameTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        stepTimes.push_back(stepClock.frameSeconds * 1e6);
    }
    const auto* stream = engine.find("tileStream")->getComponent<game::repeatingBG>();
    std::printf("bench_world: %d frames (%.0f s of play, %.0f m), %d patterns placed, %zu objects at the end\n", frames,
                engine.time().timeAsDouble(), static_cast<double>(run.meterCounter), stream->tileCounter,
                engine.activeScene()->objectCount());
    // percentile() sorts its own copy, so the samples keep their frame order. With 10000 of them
    // the median is the 5000th smallest and p99 the 9900th.
    const double frameMedian = percentile(frameTimes, 0.5), frameP99 = percentile(frameTimes, 0.99);
    const double stepMedian = percentile(stepTimes, 0.5), stepP99 = percentile(stepTimes, 0.99);
    std::printf("  whole frame:        median %7.1f us   p99 %7.1f us\n", frameMedian, frameP99);
    std::printf("  physics step alone: median %7.1f us   p99 %7.1f us\n", stepMedian, stepP99);
    // If at least half the frames had no physics step, the median step is 0 and the ratio prints
    // as 0.00 instead of dividing by zero.
    std::printf("  frame / physics step (medians): %.2f\n", stepMedian > 0.0 ? frameMedian / stepMedian : 0.0);
    // Comes after the printouts, which still read the stream, the player and the active scene.
    engine.shutdown();
    return 0;
}
