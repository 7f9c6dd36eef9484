// A world's own level, where it has one: assets/levels/<world>/world.json with
// its tile patterns and fixed objects (world/levels/world_levels.h). The run
// scene builds the fixed objects (end checks, activation and death zones, the
// start ground, the backgrounds) and the tile stream repeatingBG, which plays
// the world's music and places the patterns.
//
// The files are read and checked once per engine and kept in the engine's
// level cache (level_cache.h): a restart builds its scene from the same templates.

#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "progress/world_table.h"
#include "scenes/level_cache.h"
#include "scenes/run_scene_parts.h"
#include "world/levels/world_levels.h"
#include "world/stream/repeating_bg.h"

namespace scenes::run_scene {

namespace fs = std::filesystem;

platform::GameObject* buildWorldLevel(RunSceneBuild& build) {
    const auto* resources = build.scene.engine().service<platform::Resources>();
    const progress::WorldEntry* world = progress::worldAt(build.world);
    if (resources == nullptr || world == nullptr) return nullptr;
    const fs::path folder = resources->assetsRoot() / "levels" / world->levelFolder;
    std::error_code ignored;
    if (!fs::exists(folder / "world.json", ignored)) return nullptr;  // this world has no level of its own yet
    auto* cache = build.scene.engine().service<LevelCache>();
    if (cache == nullptr) {
        platform::log::error("run: this engine keeps no level cache; the run stands on a plain floor");
        return nullptr;
    }
    const LevelCache::Entry* loaded = &cache->levelsOf(folder);
    if (!loaded->levels) return nullptr;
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
