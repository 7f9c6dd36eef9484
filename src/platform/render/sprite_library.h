#pragma once
// The game's sprites by path below the sprite folder (assets/sprites/), each file
// read once. "characters/fox_run_0.svg" names assets/sprites/characters/fox_run_0.svg.
// A path that does not name a readable SVG inside the folder yields nothing and
// is logged once, so a missing picture is a gap on screen, never a crash.

#include "platform/render/sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::render {

class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    SpriteRef get(std::string_view relativePath);
    // A picture outside the sprite folder that the game's own table names (a
    // flag of Debian's set), of a size known beforehand: read once (see
    // Sprite::loadSized), by the file's path, never by a name from outside.
    SpriteRef getFile(const std::filesystem::path& file, std::string name, float pixelWidth, float pixelHeight);
    std::size_t loadedCount() const { return sprites_.size(); }
    // Tells this library from every other one made in the process, even one
    // made later at the same address: a screen's picture found once in this
    // library is its picture for every later build (a library never forgets
    // or changes a picture it has read).
    std::uint64_t id() const { return id_; }

private:
    // Looked up by the path as written, without making a string of it.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };

    std::filesystem::path root_;
    std::uint64_t id_;
    // Failed paths are kept as empty refs, so they are reported only once.
    std::unordered_map<std::string, SpriteRef, PathHash, std::equal_to<>> sprites_;
};

// A path as written in a data file is only accepted when it stays inside its
// folder: relative, no "..", no root or drive. Shared with the animation library.
bool isSafeRelativePath(std::string_view path);

}  // namespace platform::render
