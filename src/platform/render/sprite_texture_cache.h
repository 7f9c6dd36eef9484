#pragma once
// Textures of sprites at the size the screen shows them. A sprite drawn at 80 px
// and at 300 px gets two rasterisations, each crisp; sizes are rounded up to steps
// of about 9 % so that a sprite that grows or shrinks a little (a pulse, the
// swipe strip's zoom) reuses its texture and the GPU or the blitter scales the
// small rest. Textures unused for a while are freed.
//
// One cache per SDL renderer (textures belong to their renderer).

#include "platform/render/sprite.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <unordered_map>

namespace platform::render {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class SpriteTextureCache {
public:
    // Steps per doubling of size: 8 steps make each about 9 % larger than the last.
    static constexpr int stepsPerDoubling = 8;
    // Larger pictures are rasterised at this size and scaled up by the renderer.
    static constexpr int maxTextureSide = 4096;
    // Frames a texture may stay unused before it is freed.
    static constexpr std::uint64_t framesKeptUnused = 600;

    explicit SpriteTextureCache(SDL_Renderer* renderer, bool smoothScaling);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    // The texture for `sprite` shown over `outputWidth` x `outputHeight` pixels,
    // rasterised on first use. Null texture if nothing can be drawn (zero size, or
    // a picture that failed, which is logged once).
    SpriteTexture get(const Sprite& sprite, float outputWidth, float outputHeight);

    // The raster width chosen for a sprite shown at that size (0: nothing to draw).
    static int rasterWidthFor(const Sprite& sprite, float outputWidth, float outputHeight);

    // Called once per rendered frame; frees what has long been unused.
    void endFrame();
    void clear();

    std::size_t textureCount() const { return entries_.size(); }
    // How many rasterisations have happened (tests and the benchmark read it).
    std::uint64_t rasterCount() const { return rasterCount_; }

private:
    struct Key {
        std::uint64_t spriteId = 0;
        int width = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        SpriteTexture texture;
        std::uint64_t lastUsedFrame = 0;
    };

    SpriteTexture rasterise(const Sprite& sprite, int width);

    SDL_Renderer* renderer_ = nullptr;
    bool smoothScaling_ = false;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t rasterCount_ = 0;
};

}  // namespace platform::render
