/*
 * Reads a world folder's levels the first time they are asked for and returns the kept entry
 * afterwards.
 */
#include "scenes/level_cache.h"

#include "platform/core/log.h"
#include "world/world_components.h"

namespace scenes {

LevelCache::LevelCache(platform::render::SpriteLibrary* sprites, const platform::audio::SoundBank* sounds)
    : sprites_(sprites), sounds_(sounds) {}

const LevelCache::Entry* LevelCache::find(const std::filesystem::path& folder) const {
    const auto found = entries_.find(folder);
    return found == entries_.end() ? nullptr : found->second.get();
}

const LevelCache::Entry& LevelCache::levelsOf(const std::filesystem::path& folder) {
    if (const Entry* kept = find(folder)) return *kept;
    auto entry = std::make_unique<Entry>();
    entry->folder = folder;
    platform::scene_file::registerEngineComponents(entry->registry);
    game::registerWorldComponents(entry->registry);
    entry->context.sprites = sprites_;
    entry->context.sounds = sounds_;
    platform::scene_file::LoadError error;
    // The levels are loaded with the entry's own registry and context, which are then kept beside
    // them for as long as the cache lives.
    entry->levels = game::levels::loadWorldLevels(folder, entry->registry, entry->context, error);
    if (!entry->levels)
        platform::log::error("run: the level of " + folder.string() + " cannot be used (" + error.text() +
                             "); the run stands on a plain floor instead");
    ++reads_;
    // A failed load is stored too, with no levels in it, so a faulty folder is logged once and not
    // read again on the next restart.
    return *entries_.emplace(folder, std::move(entry)).first->second;
}

}  // namespace scenes
