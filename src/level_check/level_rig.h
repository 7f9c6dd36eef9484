#pragma once
// A run of a world's levels without the run scene's panels, for the pattern
// checker, the bot's tests and the frame benchmark: the runner's engine
// (game::assembly::RunnerEngine), headless, with an in-memory store, silent
// sound and no ads; the world's
// fixed objects (checks, zones, death zone, start ground, backgrounds); the
// runner of runner_object.h. Two ways to fill it:
//
//   rig.startRun();                       the tile stream places the world's
//                                         patterns, as in a run scene
//   rig.startPattern(pattern, 450, false) one pattern entered at 450 m: a
//                                         lead-in ground at the band's speed,
//                                         the pattern placed where the stream
//                                         puts it, a lead-out ground behind it
//
// then rig.frame() runs one frame of 1/60 s.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/scene_file/load_error.h"
#include "world/levels/world_levels.h"

namespace platform {
class Engine;
class EngineModule;
class GameObject;
class PrefsStore;
}  // namespace platform

namespace game {
class move_sc;
}
namespace game::bot {
class BotModule;
}

namespace game::level_check {

using game::levels::LoadedPattern;
using game::levels::WorldLevels;
using platform::scene_file::BuildContext;
using platform::scene_file::ComponentRegistry;
using platform::scene_file::LoadError;

class LevelRig {
public:
    struct Options {
        std::filesystem::path assets;   // the game's assets folder
        std::string world = "forest";   // below assets/levels/
        std::uint64_t seed = 1;
        // Synthesise the sound bank so every sound a file names is checked
        // (slow under sanitizers); without it the sounds are silent.
        bool withSounds = false;
        // Engine modules to run just before and just after the physics step (a
        // benchmark's stopwatch); not owned, they must outlive the rig.
        platform::EngineModule* beforePhysics = nullptr;
        platform::EngineModule* afterPhysics = nullptr;
    };

    explicit LevelRig(Options options);
    ~LevelRig();
    LevelRig(const LevelRig&) = delete;
    LevelRig& operator=(const LevelRig&) = delete;

    // The world's files loaded; otherwise error() says why and nothing starts.
    bool ok() const { return levels_.has_value(); }
    const LoadError& error() const { return error_; }
    const WorldLevels& levels() const { return *levels_; }

    // "firstPlaying" as the run begins (2: no introduction).
    void startRun(int firstPlaying = 2);
    void startPattern(const LoadedPattern& pattern, float distance, bool slowDown);

    void frame();
    std::uint64_t frameCount() const { return frames_; }

    platform::Engine& engine();
    platform::PrefsStore& store();
    // The engine's autopilot module, off until switched on.
    game::bot::BotModule& bot();
    // What the world's files were loaded with, for loading more patterns into this rig.
    const ComponentRegistry& registry() const;
    const BuildContext& context() const { return context_; }
    // The runner's controller, or nullptr before a start.
    game::move_sc* runner() const;
    platform::GameObject* runnerObject() const;
    // startPattern's copy of the pattern (empty once it is destroyed).
    platform::GameObject* patternCopy() const { return pattern_.get(); }
    // The x of the copy's end (its root plus its length), while it exists.
    std::optional<float> patternEndX() const;

    // The world's fixed step (physics) and the frame.
    static constexpr double frameSeconds = 1.0 / 60.0;

private:
    struct Modules;
    enum class Mode { run, pattern };

    void build(platform::Scene& scene);
    void placeLeadOut();

    Options options_;
    LoadError error_;
    std::unique_ptr<Modules> modules_;
    std::optional<WorldLevels> levels_;
    BuildContext context_;
    Mode mode_ = Mode::run;
    const LoadedPattern* testedPattern_ = nullptr;
    float patternLength_ = 0.0f;
    platform::Ref<platform::GameObject> pattern_;
    platform::Prefab leadGround_;
    float leadGroundX_ = 0.0f;
    std::uint64_t frames_ = 0;
};

}  // namespace game::level_check
