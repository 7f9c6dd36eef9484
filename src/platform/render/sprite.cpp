#include "platform/render/sprite.h"

#include "platform/core/log.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_error.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform::render {
namespace {

std::atomic<std::uint64_t> nextSpriteId{1};

// Art files are small; anything this large is not one of ours.
constexpr std::uintmax_t maxSvgBytes = 16u * 1024u * 1024u;

}  // namespace

Sprite::Sprite(std::string name, std::string svgText, float pixelWidth, float pixelHeight)
    : name_(std::move(name)),
      svg_(std::move(svgText)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      id_(nextSpriteId.fetch_add(1)) {}

SpriteRef Sprite::fromSvg(std::string name, std::string svgText) {
    // Rasterising once at the picture's own size both checks the file and gives
    // its size, the same way the cache will read it later.
    const SurfacePtr probe = rasteriseSvg(svgText, 0);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
        log::error("sprite \"" + name + "\": not a readable SVG picture (" + SDL_GetError() + ")");
        return nullptr;
    }
    return std::make_shared<const Sprite>(std::move(name), std::move(svgText), static_cast<float>(probe->w),
                                          static_cast<float>(probe->h));
}

namespace {

std::optional<std::string> readSvgFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        log::error("sprite file " + file.string() + " cannot be read: " + error.message());
        return std::nullopt;
    }
    if (size > maxSvgBytes) {
        log::error("sprite file " + file.string() + " is too large (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        log::error("sprite file " + file.string() + " cannot be read");
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace

SpriteRef Sprite::load(const std::filesystem::path& file, std::string name) {
    std::optional<std::string> text = readSvgFile(file);
    if (!text) return nullptr;
    return fromSvg(name.empty() ? file.string() : std::move(name), std::move(*text));
}

SpriteRef Sprite::loadSized(const std::filesystem::path& file, std::string name, float pixelWidth, float pixelHeight) {
    std::optional<std::string> text = readSvgFile(file);
    if (!text) return nullptr;
    if (name.empty()) name = file.string();
    if (!(pixelWidth > 0.0f) || !(pixelHeight > 0.0f) || !svgHasPictureSize(*text)) {
        log::error("sprite \"" + name + "\": not an SVG picture with a size");
        return nullptr;
    }
    return std::make_shared<const Sprite>(std::move(name), std::move(*text), pixelWidth, pixelHeight);
}

}  // namespace platform::render
