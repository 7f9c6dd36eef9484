#pragma once
// A small run scene on the runner's engine (game::assembly::RunnerEngine),
// headless: physics, input, an in-memory store, silent audio, the animators and
// the simulated ads, with no files of the game (the rig makes its own sprites,
// clips and controllers). "player" stands on a floor tagged
// "Ground" with its "groundCheck" sensor; every reference of move_sc is filled
// with an object of the field's own name (sounds play clips of that name), so a
// test can look up "gameOverPanel" or count the plays of "victorySound". The
// run's tests use it through their fixture (run_test_support.h), bench_run to
// time the same scene.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assembly/runner_engine.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/input/input_module.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text.h"
#include "run/move_sc.h"

namespace run_test {

// The run scenes a restart can load, and the hub.
class RunSceneRig {
public:
    RunSceneRig();
    ~RunSceneRig();
    RunSceneRig(const RunSceneRig&) = delete;
    RunSceneRig& operator=(const RunSceneRig&) = delete;

    // Frames of 1/60 s; `seconds` runs as many as make up that much game time at scale 1.
    void frames(int count);
    void playFor(double seconds);
    // Frames until the run clock has reached `clock` (at most `limit` frames).
    void playUntilClock(float clock, int limit = 20000);

    game::move_sc& player() const;
    platform::GameObject& object(std::string_view name) const;
    platform::ui::Text& text(std::string_view name) const;
    // The component of that type on the named object; a missing one fails the test.
    template <class T>
    T& component(std::string_view name) const {
        T* found = object(name).getComponent<T>();
        if (found == nullptr) throw std::runtime_error("no such component on " + std::string(name));
        return *found;
    }
    bool shown(std::string_view name) const;
    std::string shownText(std::string_view name) const { return text(name).text(); }

    // Plays and stops of the clip named after a sound field.
    int plays(std::string_view sound) const;
    int stops(std::string_view sound) const;

    // A trigger that starts touching the player at the next physics step.
    platform::GameObject& touch(std::string_view tag, int sortingOrder = 0);
    // The same, at a place of its own.
    platform::GameObject& triggerAt(std::string_view tag, platform::Vec2 at, platform::Vec2 size, int sortingOrder = 0);

    void pressKey(platform::input::Key key);

    // The player's death by a lethal bear, as a test sets it up most often,
    // watched through the death beat: the results panel has just come up.
    void dieByBear();
    // Sits through the death beat after a death the test caused itself.
    void watchDeathBeat();

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    // In memory.
    platform::PrefsStore& store;
    platform::input::InputModule& input;
    // What was played and stopped.
    platform::audio::SilentBackend* silence;
    platform::device::Device& device;
    // The simulated ad network: a video loads in 1 s and lasts 5 s.
    platform::ads::SimulatedAdProvider& adProvider;

private:
    void buildRunScene(platform::Scene& scene);
    std::map<std::string, platform::Ref<platform::GameObject>, std::less<>> objects_;
};

}  // namespace run_test
