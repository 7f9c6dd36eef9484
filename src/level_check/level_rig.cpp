#include "level_check/level_rig.h"

#include <algorithm>

#include "assembly/runner_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "run/move_sc.h"
#include "platform/scene_file/object_builder.h"
#include "world/levels/runner_body.h"
#include "world/levels/runner_object.h"
#include "world/speed/speed_table.h"
#include "world/speed/tile_speed.h"
#include "world/stream/repeating_bg.h"
#include "world/world_components.h"

namespace game::level_check {

using namespace game::levels;
using namespace platform::scene_file;
namespace {

constexpr const char* rigScene = "levelRig";
// The lead-out starts this far before the tested pattern's end, under it.
constexpr float leadOverlap = 3.0f;

game::assembly::Settings runnerSettings(const LevelRig::Options& options) {
    game::assembly::Settings settings;
    settings.frameSeconds = LevelRig::frameSeconds;
    settings.seed = options.seed;
    settings.assets = options.assets;
    settings.sounds = options.withSounds;
    // Nothing on this rig shows a text or an ad.
    settings.texts = false;
    settings.withAds = false;
    // A benchmark's stopwatch: just before the physics step (after the input and
    // the bot) and just after it.
    if (platform::EngineModule* before = options.beforePhysics)
        settings.parts.push_back({game::assembly::Stage::controls,
                                  [before](platform::assembly::EngineAssembly& modules) { modules.join(*before); }});
    if (platform::EngineModule* after = options.afterPhysics)
        settings.parts.push_back({game::assembly::Stage::physics,
                                  [after](platform::assembly::EngineAssembly& modules) { modules.join(*after); }});
    return settings;
}

// The x range of a stretch of ground: its first solid box.
std::pair<float, float> extentOf(const ObjectSpec& ground) {
    for (const ComponentSpec& part : ground.engineParts) {
        if (part.type != "BoxCollider2D" || part.settings.value("trigger", false)) continue;
        const float w = part.settings["size"][0].get<float>();
        return {ground.position.x - w / 2.0f, ground.position.x + w / 2.0f};
    }
    return {ground.position.x, ground.position.x};
}

}  // namespace

struct LevelRig::Modules {
    explicit Modules(const Options& options) : runner(runnerSettings(options)) {
        registerEngineComponents(registry);
        registerWorldComponents(registry);
    }

    game::assembly::RunnerEngine runner;
    ComponentRegistry registry;
};

LevelRig::LevelRig(Options options) : options_(std::move(options)), modules_(std::make_unique<Modules>(options_)) {
    context_.sprites = &modules_->runner.modules().sprites();
    // Offered only when the sounds were synthesised: then every sound a file names is checked.
    context_.sounds = engine().service<platform::audio::SoundBank>();
    levels_ = loadWorldLevels(options_.assets / "levels" / options_.world, modules_->registry, context_, error_);
    if (!levels_) return;

    // The lead-in and lead-out of a tested pattern: the world's start ground,
    // moving with the tiles instead of at its own pace.
    for (const ObjectSpecPtr& spec : levels_->objects) {
        if (spec->name != levels_->startGround) continue;
        leadGroundX_ = spec->position.x;
        leadGround_ = platform::Prefab("leadGround", [spec, this](platform::Scene& scene) -> platform::GameObject& {
            platform::GameObject& ground = buildObject(scene, *spec, nullptr, context_);
            ground.addComponent<game::tileSpeed>();
            return ground;
        });
    }
    engine().scenes().add(rigScene, [this](platform::Scene& scene) { build(scene); });
    store().setInt(progress::key::asGuest, 1);
}

LevelRig::~LevelRig() = default;

platform::Engine& LevelRig::engine() { return modules_->runner.engine(); }
platform::PrefsStore& LevelRig::store() { return modules_->runner.store(); }
game::bot::BotModule& LevelRig::bot() { return modules_->runner.bot(); }
const ComponentRegistry& LevelRig::registry() const { return modules_->registry; }

platform::GameObject* LevelRig::runnerObject() const { return modules_->runner.engine().find("player"); }

game::move_sc* LevelRig::runner() const {
    platform::GameObject* player = runnerObject();
    return player != nullptr ? player->getComponent<game::move_sc>() : nullptr;
}

std::optional<float> LevelRig::patternEndX() const {
    const platform::GameObject* copy = pattern_.get();
    if (copy == nullptr) return std::nullopt;
    return copy->transform().position().x + patternLength_;
}

void LevelRig::startRun(int firstPlaying) {
    if (!ok()) return;
    mode_ = Mode::run;
    store().setInt(progress::key::firstPlaying, firstPlaying);
    engine().scenes().load(rigScene);
    frames_ = 0;
}

void LevelRig::startPattern(const LoadedPattern& pattern, float distance, bool slowDown) {
    if (!ok()) return;
    mode_ = Mode::pattern;
    testedPattern_ = &pattern;
    patternLength_ = patternLength(*pattern.spec).value_or(0.0f);
    engine().scenes().load(rigScene);
    frames_ = 0;
    // After the run's set-up, which clears the slow-down.
    store().setInt(progress::key::slowDown, slowDown ? 1 : 0);
    // The run's clock so that the distance reads `distance` as the pattern's
    // left edge reaches the runner: the lead-in takes its length at the band's speed.
    const float speed = speed::bandSpeed(speed::roundedDistance(distance), slowDown);
    const float leadIn = (levels_->startXTile - runnerStart.x) / speed;
    game::move_sc::timer = std::max(0.0f, distance / 4.0f - leadIn);
}

void LevelRig::build(platform::Scene& scene) {
    const WorldScene placed = buildWorldObjects(scene, *levels_, context_);
    if (mode_ == Mode::run) {
        platform::GameObject& streamObject = scene.createObject("tileStream");
        auto& music = streamObject.addComponent<platform::audio::AudioSource>(
            context_.sounds != nullptr ? context_.sounds->find(levels_->music) : nullptr, true, true);
        (void)music;
        auto& stream = streamObject.addComponent<game::repeatingBG>();
        stream.TilePatterns = prefabsOf(levels_->patterns);
        stream.TilePatternsFirstSTart = prefabsOf(levels_->firstStart);
        stream.startXTile = levels_->startXTile;
        stream.startGroundMain = placed.startGround;
    } else {
        // The world's own start ground stands aside; the lead-in keeps pace with the tiles.
        if (platform::GameObject* ground = placed.startGround.get()) scene.destroy(*ground);
        scene.instantiate(leadGround_, {leadGroundX_, groundTop - 1.0f, 0.0f});
        pattern_ = scene.instantiate(testedPattern_->prefab, {levels_->startXTile, patternRootY, 0.0f});
    }
    platform::GameObject& runner = buildRunnerObject(scene);
    // The rhino's sounds, which a death stops (and logs "error" for when a scene lacks them).
    auto* run = runner.getComponent<game::move_sc>();
    run->rhinoSound = scene.createObject("rhinoSound", runner).addComponent<platform::audio::AudioSource>();
    run->rhinoRun = scene.createObject("rhinoRun", runner).addComponent<platform::audio::AudioSource>();
}

void LevelRig::placeLeadOut() {
    const std::optional<float> end = patternEndX();
    const ObjectSpec* ground = nullptr;
    for (const ObjectSpecPtr& spec : levels_->objects)
        if (spec->name == levels_->startGround) ground = spec.get();
    if (ground == nullptr) return;
    const auto [left, right] = extentOf(*ground);
    (void)right;
    // Its left end under the tested pattern's last metres, as a next pattern's run-in would be.
    const float at = end.value_or(levels_->startXTile) - leadOverlap;
    engine().activeScene()->instantiate(leadGround_, {leadGroundX_ + (at - left), groundTop - 1.0f, 0.0f});
}

void LevelRig::frame() {
    engine().runFrame(frameSeconds);
    ++frames_;
    // Without a tile stream the end check's request is served here: one lead-out.
    if (mode_ == Mode::pattern && store().getInt(progress::key::tileEnd) == 1) {
        store().setInt(progress::key::tileEnd, 0);
        placeLeadOut();
    }
}

}  // namespace game::level_check
