/*
 * Keeps one map of sprites and fills it on demand: a request looks for its key first and loads the
 * file only when the key is new. The result is stored even when it is empty, so a failed path is
 * neither read nor logged again. Paths given to get pass isSafeRelativePath before they are joined
 * to the root, while getFile takes its file as given.
 */
#include "platform/render/sprite_library.h"

#include "platform/core/log.h"

#include <atomic>
#include <utility>

namespace platform::render {

bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const std::filesystem::path& part : p) {
        // Compared part by part, so "a/../b.svg" is refused while a file called "a..b.svg" passes.
        if (part == "..") return false;
    }
    return true;
}

namespace {
std::atomic<std::uint64_t> librariesMade{0};
}

// Pre-increment gives the first library id 1, so 0 stands for none of them.
SpriteLibrary::SpriteLibrary(std::filesystem::path root) : root_(std::move(root)), id_(++librariesMade) {}

SpriteRef SpriteLibrary::get(std::string_view relativePath) {
    if (const auto found = sprites_.find(relativePath); found != sprites_.end()) return found->second;

    const std::string key(relativePath);
    SpriteRef sprite;
    if (!isSafeRelativePath(relativePath)) {
        log::error("sprite path \"" + key + "\" is not a path inside the sprite folder");
    } else {
        sprite = Sprite::load(root_ / key, key);
    }
    sprites_.emplace(key, sprite);
    return sprite;
}

SpriteRef SpriteLibrary::getFile(const std::filesystem::path& file, std::string name, float pixelWidth,
                                 float pixelHeight) {
    // Keyed apart from the folder's relative paths: an absolute path never looks like one.
    const std::string key = file.lexically_normal().string();
    if (const auto found = sprites_.find(key); found != sprites_.end()) return found->second;
    SpriteRef sprite = Sprite::loadSized(file, std::move(name), pixelWidth, pixelHeight);
    sprites_.emplace(key, sprite);
    return sprite;
}

}  // namespace platform::render
