// A world's own level, where it has one: assets/levels/<world>/world.json with
// its tile patterns and fixed objects (world/levels/world_levels.h). The run
// scene builds the fixed objects (end checks, activation and death zones, the
// start ground, the backgrounds) and the tile stream repeatingBG, which plays
// the world's music and places the patterns.
//
// The files are read and checked once per engine and kept: a restart builds
// its scene from the same templates.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "progress/world_table.h"
#include "scenes/run_scene_parts.h"
#include "platform/scene_file/component_registry.h"
#include "world/levels/world_levels.h"
#include "world/stream/repeating_bg.h"
#include "world/world_components.h"

namespace scenes::run_scene {
namespace {

namespace fs = std::filesystem;

struct LoadedLevels {
    fs::path folder;
    const platform::render::SpriteLibrary* sprites = nullptr;
    const platform::audio::SoundBank* sounds = nullptr;
    platform::scene_file::ComponentRegistry registry;
    platform::scene_file::BuildContext context;
    std::optional<game::levels::WorldLevels> levels;  // none: the files were faulty (logged)
};

// The last world loaded, for the next build of its scene.
std::unique_ptr<LoadedLevels>& lastLoaded() {
    static std::unique_ptr<LoadedLevels> kept;
    return kept;
}

const LoadedLevels* levelsFor(platform::Engine& engine, const fs::path& folder) {
    auto* sprites = engine.service<platform::render::SpriteLibrary>();
    const auto* sounds = engine.service<platform::audio::SoundBank>();
    std::unique_ptr<LoadedLevels>& kept = lastLoaded();
    if (kept && kept->folder == folder && kept->sprites == sprites && kept->sounds == sounds) return kept.get();

    auto loaded = std::make_unique<LoadedLevels>();
    loaded->folder = folder;
    loaded->sprites = sprites;
    loaded->sounds = sounds;
    platform::scene_file::registerEngineComponents(loaded->registry);
    game::registerWorldComponents(loaded->registry);
    loaded->context.sprites = sprites;
    loaded->context.sounds = sounds;
    platform::scene_file::LoadError error;
    loaded->levels = game::levels::loadWorldLevels(folder, loaded->registry, loaded->context, error);
    if (!loaded->levels)
        platform::log::error("run: the level of " + folder.string() + " cannot be used (" + error.text() +
                             "); the run stands on a plain floor instead");
    kept = std::move(loaded);
    return kept.get();
}

}  // namespace

platform::GameObject* buildWorldLevel(RunSceneBuild& build) {
    const auto* resources = build.scene.engine().service<platform::Resources>();
    const progress::WorldEntry* world = progress::worldAt(build.world);
    if (resources == nullptr || world == nullptr) return nullptr;
    const fs::path folder = resources->assetsRoot() / "levels" / world->levelFolder;
    std::error_code ignored;
    if (!fs::exists(folder / "world.json", ignored)) return nullptr;  // this world has no level of its own yet
    const LoadedLevels* loaded = levelsFor(build.scene.engine(), folder);
    if (loaded == nullptr || !loaded->levels) return nullptr;
    const game::levels::WorldLevels& levels = *loaded->levels;

    const game::levels::WorldScene placed = game::levels::buildWorldObjects(build.scene, levels, loaded->context);
    platform::GameObject& stream = build.scene.createObject("tileStream");
    // The music plays from the generator's own object: its music button mutes it there.
    const platform::audio::ClipPtr music = build.art.clip(levels.music);
    stream.addComponent<platform::audio::AudioSource>(music, true, true);
    auto& generator = stream.addComponent<game::repeatingBG>();
    generator.TilePatterns = game::levels::prefabsOf(levels.patterns);
    generator.TilePatternsFirstSTart = game::levels::prefabsOf(levels.firstStart);
    generator.startXTile = levels.startXTile;
    generator.startGroundMain = placed.startGround;
    generator.clickSound = build.run->clickSound;
    generator.gameOverPanel = build.run->gameOverPanel;
    return &stream;
}

}  // namespace scenes::run_scene
