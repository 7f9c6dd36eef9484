#include "platform/render/sprite.h"

#include "platform/core/log.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_error.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform::render {
namespace {

std::atomic<std::uint64_t> nextSpriteId{1};

// Art files are small; anything this large is not one of ours.
constexpr std::uintmax_t maxSvgBytes = 16u * 1024u * 1024u;
// The width of the check of a picture whose size is declared.
constexpr int probeWidth = 16;

}  // namespace

Sprite::Sprite(std::string name, std::string svgText, float pixelWidth, float pixelHeight)
    : name_(std::move(name)),
      svg_(std::move(svgText)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      id_(nextSpriteId.fetch_add(1)) {}

SpriteRef Sprite::fromSvg(std::string name, std::string svgText) {
    // A picture that declares its size in whole pixels is checked with a small
    // rasterisation (the whole file is parsed all the same): rasterising the
    // big backdrops at their own size only to learn it cost most of a screen's
    // build. Any other picture is rasterised once at its own size, which both
    // checks it and gives its size the way the cache will read it later.
    const std::optional<SvgPixelSize> declared = svgWholePixelSize(svgText);
    const SurfacePtr probe = rasteriseSvg(svgText, declared ? std::min(declared->width, probeWidth) : 0);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
        log::error("sprite \"" + name + "\": not a readable SVG picture (" + SDL_GetError() + ")");
        return nullptr;
    }
    const float width = static_cast<float>(declared ? declared->width : probe->w);
    const float height = static_cast<float>(declared ? declared->height : probe->h);
    return std::make_shared<const Sprite>(std::move(name), std::move(svgText), width, height);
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
