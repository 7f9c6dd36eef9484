/*
 * Turns sprites into SDL textures and keeps them in one map keyed by sprite, size and turn. A
 * request picks a stepped or an exact key, and a key not yet in the map runs through makeSurface
 * (rasterise, then fit) and upload (convert, create the texture, read facts off its pixels). The
 * frame counter, advanced by endFrame, drives both the settling of new sizes and the freeing of
 * old textures. The map owns the textures: the SpriteTexture handed out holds a plain pointer,
 * valid until clear or an endFrame destroys it.
 */
#include "platform/render/sprite_texture_cache.h"

#include "platform/core/log.h"
#include "platform/render/rotated_picture.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace platform::render {
namespace {

// A format without an alpha mask has nothing to blend and counts as opaque. A surface that needs
// locking is reported as not opaque, which costs blending but cannot draw it wrongly. The loop
// steps four bytes per pixel, so a surface with alpha must be 32-bit.
bool everyPixelOpaque(SDL_Surface& surface) {
    if (surface.format->Amask == 0) return true;
    if (SDL_MUSTLOCK(&surface)) return false;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            if ((pixel & surface.format->Amask) != surface.format->Amask) return false;
        }
    }
    return true;
}

// A half see-through pixel sets both flags at once, so a single one makes the row mixed and ends
// the scan.
RowBand::Kind kindOfRow(const std::uint8_t* row, int width, std::uint32_t alphaMask) {
    bool anyShown = false;
    bool anySeeThrough = false;
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
        const std::uint32_t alpha = pixel & alphaMask;
        if (alpha != 0) anyShown = true;
        if (alpha != alphaMask) anySeeThrough = true;
        if (anyShown && anySeeThrough) return RowBand::Kind::mixed;
    }
    return anyShown ? RowBand::Kind::opaque : RowBand::Kind::clear;
}

}  // namespace

RowBands rowBandsOf(const SDL_Surface& surface, int shortest) {
    RowBands bands;
    if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0 || SDL_MUSTLOCK(&surface)) return bands;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        const RowBand::Kind kind = kindOfRow(row, surface.w, surface.format->Amask);
        if (!bands.empty() && bands.back().kind == kind) {
            ++bands.back().rows;
        } else {
            bands.push_back(RowBand{y, 1, kind});
        }
    }
    // Short runs blend with their neighbours: a copy per band costs a call.
    RowBands merged;
    for (RowBand band : bands) {
        // The length is tested before merging. With `shortest` 16, runs of 100 clear, 5 mixed, 10
        // opaque and 40 clear rows become 100 clear, 15 mixed and 40 clear. Neighbouring bands in
        // the result always differ in kind.
        if (band.rows < shortest) band.kind = RowBand::Kind::mixed;
        if (!merged.empty() && merged.back().kind == band.kind) {
            merged.back().rows += band.rows;
        } else {
            merged.push_back(band);
        }
    }
    return merged;
}

std::size_t SpriteTextureCache::KeyHash::operator()(const Key& key) const noexcept {
    // Width fills the upper 32 bits and height the lower; going through uint32 first keeps a sign
    // from spreading into the other half.
    const std::uint64_t size = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.width)) << 32u) |
                               static_cast<std::uint32_t>(key.height);
    return std::hash<std::uint64_t>{}((key.spriteId * 0x9E3779B97F4A7C15ull ^ size) +
                                      static_cast<std::uint64_t>(key.turn) * 0xBF58476D1CE4E5B9ull);
}

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, TextureSizing sizing, bool smoothScaling,
                                       Uint32 textureFormat, bool spanMaps)
    : renderer_(renderer),
      sizing_(sizing),
      smoothScaling_(smoothScaling),
      textureFormat_(textureFormat),
      spanMaps_(spanMaps && sizing == TextureSizing::exact) {}

// Must run while the SDL renderer still exists, since destroying a renderer also frees its
// textures.
SpriteTextureCache::~SpriteTextureCache() { clear(); }

void SpriteTextureCache::clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    }
    entries_.clear();
    texturesPerSprite_.clear();
    settling_.clear();
}

int SpriteTextureCache::rasterWidthFor(const Sprite& sprite, float outputWidth, float outputHeight) {
    const double ownWidth = static_cast<double>(sprite.pixelWidth());
    const double ownHeight = static_cast<double>(sprite.pixelHeight());
    // Written as negated comparisons so that NaN is refused as well as zero and negative sizes.
    if (!(outputWidth > 0.0f) || !(outputHeight > 0.0f) || !(ownWidth > 0.0) || !(ownHeight > 0.0)) return 0;
    if (!std::isfinite(outputWidth) || !std::isfinite(outputHeight)) return 0;
    // A stretched sprite is rasterised large enough for its larger stretch, so
    // the renderer only ever shrinks the other direction.
    const double scale = std::max(static_cast<double>(outputWidth) / ownWidth,
                                  static_cast<double>(outputHeight) / ownHeight);
    // The small tolerance keeps a sprite drawn at exactly a step (its own size, for
    // one) on that step despite rounding in the caller's arithmetic.
    const double step = std::ceil(std::log2(scale) * stepsPerDoubling - 1e-3);
    // A 100x100 sprite shown at 150x120 has scale 1.5, or 4.68 steps, rounded up to 5; 2^(5/8) is
    // 1.542, so it is rasterised 155 pixels wide.
    double rasterScale = std::exp2(step / stepsPerDoubling);
    const double largestSide = std::max(ownWidth, ownHeight) * rasterScale;
    // Both sides shrink by the same factor: a 1000x2000 sprite at scale 4 would be 8000 high, so
    // the scale drops to 2.048 and the width is 2048.
    if (largestSide > maxTextureSide) rasterScale *= maxTextureSide / largestSide;
    const double width = std::ceil(ownWidth * rasterScale - 1e-3);
    return static_cast<int>(std::clamp(width, 1.0, static_cast<double>(maxTextureSide)));
}

SpriteTexture SpriteTextureCache::get(const Sprite& sprite, float outputWidth, float outputHeight) {
    if (sizing_ == TextureSizing::exact) {
        const long width = std::lround(outputWidth);
        const long height = std::lround(outputHeight);
        // A size that rounds to 0, such as 0.4 pixels, or one beyond the largest side falls
        // through to the stepped texture.
        if (width >= 1 && height >= 1 && width <= maxTextureSide && height <= maxTextureSide) {
            return exact(sprite, static_cast<int>(width), static_cast<int>(height));
        }
    }
    return stepped(sprite, outputWidth, outputHeight);
}

SpriteTexture SpriteTextureCache::stepped(const Sprite& sprite, float outputWidth, float outputHeight) {
    const int width = rasterWidthFor(sprite, outputWidth, outputHeight);
    if (width == 0) return SpriteTexture{};
    return use(Key{sprite.id(), width, 0}, sprite, false);
}

SpriteTexture SpriteTextureCache::exact(const Sprite& sprite, int width, int height) {
    const Key key{sprite.id(), width, height};
    if (entries_.contains(key)) return use(key, sprite, true);
    // A sprite's first size is made at once; a further size must settle first.
    const auto known = texturesPerSprite_.find(sprite.id());
    // Every kind of texture counts here, stepped and turned ones too. The count stays in the map
    // at 0 once they have all been freed, and such a sprite is treated as new again.
    if (known == texturesPerSprite_.end() || known->second == 0) return use(key, sprite, true);
    auto [at, fresh] = settling_.try_emplace(key);
    Settling& settling = at->second;
    // Asked for in the last frame too: still settling; otherwise it starts again.
    if (fresh || settling.lastFrame + 1 < frame_) settling.firstFrame = frame_;
    settling.lastFrame = frame_;
    // Both ends count: a size first asked for in frame 20 and in each frame after it gets its
    // texture in frame 27. Several requests within one frame do not speed this up.
    if (frame_ - settling.firstFrame + 1 >= framesToSettle) {
        settling_.erase(key);
        return use(key, sprite, true);
    }
    // Until then the sprite is drawn from the stepped texture, which nearby sizes share, so a
    // changing size does not rasterise every frame.
    return stepped(sprite, static_cast<float>(width), static_cast<float>(height));
}

SpriteTexture SpriteTextureCache::use(const Key& key, const Sprite& sprite, bool exactSize) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // A failed texture is stored as a null one, so the failure is not retried or logged again
        // while the sprite keeps being asked for.
        found = entries_.emplace(key, Entry{makeTexture(sprite, key, exactSize), frame_}).first;
        ++texturesPerSprite_[key.spriteId];
    }
    found->second.lastUsedFrame = frame_;
    return found->second.texture;
}

SpriteTexture SpriteTextureCache::getTurned(const Sprite& sprite, int width, int height, int degrees, bool flipX,
                                            bool flipY) {
    if (width < 1 || height < 1 || width > maxTextureSide || height > maxTextureSide) return SpriteTexture{};
    // The remainder of a negative number is negative in C++, hence the second step: -90 becomes
    // 270.
    degrees = ((degrees % 360) + 360) % 360;
    // Multiplying by 4 leaves the two low bits for the flips: 90 degrees with flipX gives 361,
    // stored in the key as 362.
    const int turn = degrees * 4 + (flipX ? 1 : 0) + (flipY ? 2 : 0);
    const Key key{sprite.id(), width, height, turn + 1};  // never 0, which marks an upright texture
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        SpriteTexture texture;
        const Key upright{sprite.id(), width, height};
        // The upright picture is only a step on the way and is not cached, so each new angle
        // rasterises the SVG again.
        if (SurfacePtr picture = makeSurface(sprite, upright, true)) {
            if (SurfacePtr turned = rotatePicture(*picture, degrees, flipX, flipY)) {
                texture = upload(sprite, std::move(turned));
            }
        }
        found = entries_.emplace(key, Entry{texture, frame_}).first;
        ++texturesPerSprite_[key.spriteId];
    }
    found->second.lastUsedFrame = frame_;
    return found->second.texture;
}

SpriteTexture SpriteTextureCache::makeTexture(const Sprite& sprite, const Key& key, bool exactSize) {
    SurfacePtr surface = makeSurface(sprite, key, exactSize);
    if (!surface) return SpriteTexture{};
    return upload(sprite, std::move(surface));
}

SurfacePtr SpriteTextureCache::makeSurface(const Sprite& sprite, const Key& key, bool exactSize) {
    // Counted before the attempt, so failures are included.
    ++rasterCount_;
    int rasterWidth = key.width;
    if (exactSize) {
        // Rasterised to cover the whole size, then fitted exactly below.
        const double scale = std::max(static_cast<double>(key.width) / static_cast<double>(sprite.pixelWidth()),
                                      static_cast<double>(key.height) / static_cast<double>(sprite.pixelHeight()));
        // A 100x50 SVG wanted at 200x150 needs scales 2 and 3; the larger gives a 300x150 raster,
        // which is then squeezed to 200 wide. Taking the smaller would mean enlarging one side and
        // blurring it.
        const double cover = std::ceil(static_cast<double>(sprite.pixelWidth()) * scale - 1e-3);
        rasterWidth = static_cast<int>(std::clamp(cover, 1.0, static_cast<double>(maxTextureSide)));
    }
    SurfacePtr surface = rasteriseSvg(sprite.svgText(), rasterWidth);
    if (!surface) {
        log::error("sprite \"" + sprite.name() + "\" could not be rasterised at " + std::to_string(key.width) +
                   " px: " + SDL_GetError());
        return nullptr;
    }
    if (exactSize && (surface->w != key.width || surface->h != key.height)) {
        // Made in the raster's own format because SDL's soft stretch works only between surfaces
        // of the same format.
        SurfacePtr fitted(SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, surface->format->format));
        if (!fitted || SDL_SoftStretchLinear(surface.get(), nullptr, fitted.get(), nullptr) != 0) {
            log::error("sprite \"" + sprite.name() + "\" could not be fitted to " + std::to_string(key.width) + "x" +
                       std::to_string(key.height) + ": " + SDL_GetError());
            return nullptr;
        }
        surface = std::move(fitted);
    }
    return surface;
}

SpriteTexture SpriteTextureCache::upload(const Sprite& sprite, SurfacePtr surface) {
    if (textureFormat_ != SDL_PIXELFORMAT_UNKNOWN && surface->format->format != textureFormat_) {
        SurfacePtr converted(SDL_ConvertSurfaceFormat(surface.get(), textureFormat_, 0));
        // A failed conversion is not an error: the surface is uploaded in the format it has.
        if (converted) surface = std::move(converted);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (texture == nullptr) {
        log::error("sprite \"" + sprite.name() + "\": no texture (" + SDL_GetError() + ")");
        return SpriteTexture{};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Opacity, spans and bands are all read from the surface here, because it is freed when this
    // method returns.
    SpriteTexture made{texture, surface->w, surface->h, everyPixelOpaque(*surface), nullptr, nullptr};
    if (spanMaps_ && surface->w * surface->h >= smallestSpanMapped) made.spans = SpanMap::of(*surface);
    // Exact textures are copied unscaled, so their rows can be drawn band by band.
    if (sizing_ == TextureSizing::exact && !made.opaque) {
        RowBands bands = rowBandsOf(*surface);
        // If every band is mixed there is nothing to gain, and `bands` stays null so that the
        // texture is drawn whole.
        const bool worthIt = std::any_of(bands.begin(), bands.end(),
                                         [](const RowBand& band) { return band.kind != RowBand::Kind::mixed; });
        if (worthIt) made.bands = std::make_shared<const RowBands>(std::move(bands));
    }
    return made;
}

void SpriteTextureCache::endFrame() {
    ++frame_;
    // The counter has already moved on, so a size asked for in the frame just ended has lastFrame
    // + 1 equal to frame_ and stays; one that missed that frame is dropped.
    std::erase_if(settling_, [this](const auto& item) { return item.second.lastFrame + 1 < frame_; });
    // Looking every 60 frames is enough and keeps the steady frame cheap.
    if (frame_ % 60 != 0 || frame_ < framesKeptUnused) return;
    // The return above keeps this unsigned subtraction from wrapping. At frame 1200 the limit is
    // 600: a texture last used in frame 599 goes, one used in 600 stays until a later check.
    const std::uint64_t oldest = frame_ - framesKeptUnused;
    std::erase_if(entries_, [this, oldest](auto& item) {
        if (item.second.lastUsedFrame >= oldest) return false;
        if (item.second.texture.texture != nullptr) SDL_DestroyTexture(item.second.texture.texture);
        // Keeps the count equal to the sprite's entries in the map, null ones included; exact
        // relies on it.
        --texturesPerSprite_[item.first.spriteId];
        return true;
    });
}

}  // namespace platform::render
