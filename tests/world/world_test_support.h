#pragma once
// A small run scene on the runner's engine (game::assembly::RunnerEngine),
// headless, for the world's components: physics, an in-memory store, silent
// audio and the simulated ads, with no files of the game. "player" (tag
// "Player") carries the player controller with its counters, switched off so
// that a test sets the run state it reads (distance, blocked, dead, super
// power) itself; "Main Camera" carries the interstitial component.
//
// Objects a test adds between frames are created at once; build() holds their
// created callbacks back until the fields are filled, as a scene builder does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly/runner_engine.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/store/prefs_store.h"
#include "run/move_sc.h"

namespace world_test {

inline constexpr double frameSeconds = 1.0 / 60.0;

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    // Loads "mainJungle": the player, the camera, and what `extraBuild` adds.
    void loadRun();
    std::function<void(platform::Scene&)> extraBuild;

    void frames(int count);
    void seconds(double s);
    // Frames until the game clock has reached `clock`.
    void untilClock(double clock);
    double clock() const { return engine.time().timeAsDouble(); }

    platform::Scene& scene() const;
    game::move_sc& player() const;
    platform::GameObject& playerObject() const;

    // Runs `fill` inside a build scope: the components it adds are created when it returns.
    void build(const std::function<void(platform::Scene&)>& fill);
    // A bare object at a place.
    platform::GameObject& object(platform::Scene& scene, const std::string& name, const std::string& tag,
                                 platform::Vec2 at);
    // An object with a box trigger of `size`, and a sprite renderer drawn at `sortingOrder`.
    platform::GameObject& trigger(platform::Scene& scene, const std::string& name, const std::string& tag,
                                  platform::Vec2 at, platform::Vec2 size = {1.0f, 1.0f}, int sortingOrder = 0);
    // A sound on its own object, playing a clip of that name.
    platform::Ref<platform::audio::AudioSource> sound(platform::Scene& scene, const std::string& name);
    // Live objects of the scene with this name.
    int countNamed(std::string_view name) const;
    bool alive(const platform::Ref<platform::GameObject>& object) const { return object.get() != nullptr; }

    int plays(std::string_view clip) const;
    int stops(std::string_view clip) const;
    bool interstitialOnShow() const;

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    // In memory.
    platform::PrefsStore& store;
    // What was played and stopped.
    platform::audio::SilentBackend* silence;
    platform::ads::SimulatedAdProvider& provider;

private:
    void buildRunScene(platform::Scene& scene);
};

}  // namespace world_test
