#include "platform/render/sprite_texture_cache.h"

#include "platform/core/log.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_error.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::render {

std::size_t SpriteTextureCache::KeyHash::operator()(const Key& key) const noexcept {
    return std::hash<std::uint64_t>{}(key.spriteId * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(key.width));
}

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, bool smoothScaling)
    : renderer_(renderer), smoothScaling_(smoothScaling) {}

SpriteTextureCache::~SpriteTextureCache() { clear(); }

void SpriteTextureCache::clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    }
    entries_.clear();
}

int SpriteTextureCache::rasterWidthFor(const Sprite& sprite, float outputWidth, float outputHeight) {
    const double ownWidth = static_cast<double>(sprite.pixelWidth());
    const double ownHeight = static_cast<double>(sprite.pixelHeight());
    if (!(outputWidth > 0.0f) || !(outputHeight > 0.0f) || !(ownWidth > 0.0) || !(ownHeight > 0.0)) return 0;
    if (!std::isfinite(outputWidth) || !std::isfinite(outputHeight)) return 0;
    // A stretched sprite is rasterised large enough for its larger stretch, so
    // the renderer only ever shrinks the other direction.
    const double scale = std::max(static_cast<double>(outputWidth) / ownWidth,
                                  static_cast<double>(outputHeight) / ownHeight);
    // The small tolerance keeps a sprite drawn at exactly a step (its own size, for
    // one) on that step despite rounding in the caller's arithmetic.
    const double step = std::ceil(std::log2(scale) * stepsPerDoubling - 1e-3);
    double rasterScale = std::exp2(step / stepsPerDoubling);
    const double largestSide = std::max(ownWidth, ownHeight) * rasterScale;
    if (largestSide > maxTextureSide) rasterScale *= maxTextureSide / largestSide;
    const double width = std::ceil(ownWidth * rasterScale - 1e-3);
    return static_cast<int>(std::clamp(width, 1.0, static_cast<double>(maxTextureSide)));
}

SpriteTexture SpriteTextureCache::get(const Sprite& sprite, float outputWidth, float outputHeight) {
    const int width = rasterWidthFor(sprite, outputWidth, outputHeight);
    if (width == 0) return SpriteTexture{};
    const Key key{sprite.id(), width};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        found = entries_.emplace(key, Entry{rasterise(sprite, width), frame_}).first;
    }
    found->second.lastUsedFrame = frame_;
    return found->second.texture;
}

SpriteTexture SpriteTextureCache::rasterise(const Sprite& sprite, int width) {
    ++rasterCount_;
    const SurfacePtr surface = rasteriseSvg(sprite.svgText(), width);
    if (!surface) {
        log::error("sprite \"" + sprite.name() + "\" could not be rasterised at " + std::to_string(width) +
                   " px: " + SDL_GetError());
        return SpriteTexture{};
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (texture == nullptr) {
        log::error("sprite \"" + sprite.name() + "\": no texture (" + SDL_GetError() + ")");
        return SpriteTexture{};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return SpriteTexture{texture, surface->w, surface->h};
}

void SpriteTextureCache::endFrame() {
    ++frame_;
    // Looking every 60 frames is enough and keeps the steady frame cheap.
    if (frame_ % 60 != 0 || frame_ < framesKeptUnused) return;
    const std::uint64_t oldest = frame_ - framesKeptUnused;
    std::erase_if(entries_, [oldest](auto& item) {
        if (item.second.lastUsedFrame >= oldest) return false;
        if (item.second.texture.texture != nullptr) SDL_DestroyTexture(item.second.texture.texture);
        return true;
    });
}

}  // namespace platform::render
