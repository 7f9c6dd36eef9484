#pragma once
// The world levels one engine has read: each world's files are read and checked
// once, and a restart builds its scene from the same templates. The assembled
// engine owns it (an engine service, made and dropped with the engine), so a
// new engine never builds from templates made with another engine's sprites and
// sounds, even when the new one's services sit at the same addresses.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/scene_file/component_registry.h"
#include "world/levels/world_levels.h"

namespace platform::audio {
class SoundBank;
}
namespace platform::render {
class SpriteLibrary;
}

namespace scenes {

class LevelCache {
public:
    struct Entry {
        std::filesystem::path folder;
        platform::scene_file::ComponentRegistry registry;
        platform::scene_file::BuildContext context;
        std::optional<game::levels::WorldLevels> levels;  // none: the files were faulty (logged)
    };

    // What the levels are built with: this engine's sprite library and sound bank (either may be null).
    LevelCache(platform::render::SpriteLibrary* sprites, const platform::audio::SoundBank* sounds);
    LevelCache(const LevelCache&) = delete;
    LevelCache& operator=(const LevelCache&) = delete;

    // The levels of a world's folder, read on first use.
    const Entry& levelsOf(const std::filesystem::path& folder);
    // Read already, or null.
    const Entry* find(const std::filesystem::path& folder) const;
    // How many folders were read (each once).
    int reads() const { return reads_; }

private:
    platform::render::SpriteLibrary* sprites_;
    const platform::audio::SoundBank* sounds_;
    std::map<std::filesystem::path, std::unique_ptr<Entry>> entries_;
    int reads_ = 0;
};

}  // namespace scenes
