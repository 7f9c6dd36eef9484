#pragma once
// Textures of sprites at the size the screen shows them, each rasterised from
// the SVG for that size (a sprite drawn at 80 px and at 300 px is crisp at both).
// Textures unused for a while are freed. One cache per SDL renderer (textures
// belong to their renderer). Two ways of sizing, chosen by the renderer:
//
//  - steps (a GPU renderer): sizes are rounded up to steps of about 9 %, so a
//    sprite that grows or shrinks (a pulse, the swipe strip's zoom) reuses its
//    texture and the GPU scales the small rest for free.
//  - exact (the software renderer): a texture is made at exactly the pixel size
//    drawn, stretched if the sprite is drawn out of its own proportions, because
//    the software blitter copies an unscaled picture several times faster than
//    it scales one. A size that keeps changing is drawn from the stepped texture
//    until it has held still for a few frames; only a sprite's very first size is
//    made exactly at once (so a single screenshot frame is exact everywhere).

#include "platform/render/span_map.h"
#include "platform/render/sprite.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::render {

// A run of whole rows of a texture, all of one kind: every pixel see-through
// (nothing to draw), every pixel opaque (a plain copy), or mixed (blended).
// A scenery layer is mostly the first two (the sky above the hills, the hills'
// solid foot), and the software blitter blends a pixel several times slower
// than it copies one.
struct RowBand {
    enum class Kind : std::uint8_t { clear, mixed, opaque };
    int firstRow = 0;
    int rows = 0;
    Kind kind = Kind::mixed;
};
using RowBands = std::vector<RowBand>;

// The bands of `surface` (32-bit, with alpha), top to bottom, covering every
// row; runs shorter than `shortest` rows count as mixed, so a picture is a few
// bands, not one per row. Empty when the surface cannot be read.
RowBands rowBandsOf(const SDL_Surface& surface, int shortest = 16);

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: can be copied without blending
    // Made by the software renderer's cache for a picture with see-through
    // parts; null otherwise (draw it whole).
    std::shared_ptr<const RowBands> bands;
    // Made, when the cache is asked to, for a large exact texture: its pixels
    // run by run, for a renderer that copies them into its picture itself.
    std::shared_ptr<SpanMap> spans;
};

enum class TextureSizing { steps, exact };

class SpriteTextureCache {
public:
    // Steps per doubling of size: 8 steps make each about 9 % larger than the last.
    static constexpr int stepsPerDoubling = 8;
    // Larger pictures are rasterised at this size and scaled up by the renderer.
    static constexpr int maxTextureSide = 4096;
    // Frames a texture may stay unused before it is freed.
    static constexpr std::uint64_t framesKeptUnused = 600;
    // Frames a new size must hold before it gets its own exact texture. An
    // easing (a tile growing by a tenth of the way each frame) crawls through
    // its last pixels a few frames apiece; at 8 only its resting size is worth
    // a rasterisation, not each pixel on the way there.
    static constexpr std::uint64_t framesToSettle = 8;

    // Exact textures of at least this many pixels get a span map (when asked
    // for): below it SDL's blit of the whole is as quick.
    static constexpr int smallestSpanMapped = 128 * 128;

    // `textureFormat`: the pixel format textures are made in (the target's, for
    // the software renderer); SDL_PIXELFORMAT_UNKNOWN lets SDL choose.
    // `spanMaps`: large exact textures keep a span map of their pixels.
    SpriteTextureCache(SDL_Renderer* renderer, TextureSizing sizing, bool smoothScaling,
                       Uint32 textureFormat = SDL_PIXELFORMAT_UNKNOWN, bool spanMaps = false);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    // The texture for `sprite` shown over `outputWidth` x `outputHeight` pixels,
    // rasterised on first use. Null texture if nothing can be drawn (zero size, or
    // a picture that failed, which is logged once).
    SpriteTexture get(const Sprite& sprite, float outputWidth, float outputHeight);

    // Exact sizing only: the sprite drawn at `width` x `height` pixels, flipped as
    // asked and then turned counter-clockwise by whole `degrees` (1 to 359), as one
    // texture the size of its bounding box (so the blitter only copies it). Each
    // angle is made once; a pendulum's swing is a few dozen of them.
    SpriteTexture getTurned(const Sprite& sprite, int width, int height, int degrees, bool flipX, bool flipY);

    // The stepped raster width for a sprite shown at that size (0: nothing to draw).
    static int rasterWidthFor(const Sprite& sprite, float outputWidth, float outputHeight);

    // Called once per rendered frame; frees what has long been unused.
    void endFrame();
    void clear();

    TextureSizing sizing() const { return sizing_; }
    std::size_t textureCount() const { return entries_.size(); }
    // How many rasterisations have happened (tests and the benchmark read it).
    std::uint64_t rasterCount() const { return rasterCount_; }

private:
    struct Key {
        std::uint64_t spriteId = 0;
        int width = 0;
        int height = 0;  // 0 for a stepped texture (its height follows the picture)
        int turn = 0;    // turned pictures: degrees * 4 + flips; 0 otherwise
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        SpriteTexture texture;
        std::uint64_t lastUsedFrame = 0;
    };
    struct Settling {
        std::uint64_t firstFrame = 0;
        std::uint64_t lastFrame = 0;
    };

    SpriteTexture stepped(const Sprite& sprite, float outputWidth, float outputHeight);
    SpriteTexture exact(const Sprite& sprite, int width, int height);
    SpriteTexture use(const Key& key, const Sprite& sprite, bool exactSize);
    SpriteTexture makeTexture(const Sprite& sprite, const Key& key, bool exactSize);
    SurfacePtr makeSurface(const Sprite& sprite, const Key& key, bool exactSize);
    SpriteTexture upload(const Sprite& sprite, SurfacePtr surface);

    SDL_Renderer* renderer_ = nullptr;
    TextureSizing sizing_ = TextureSizing::steps;
    bool smoothScaling_ = false;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    bool spanMaps_ = false;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<std::uint64_t, int> texturesPerSprite_;
    std::unordered_map<Key, Settling, KeyHash> settling_;
    std::uint64_t frame_ = 0;
    std::uint64_t rasterCount_ = 0;
};

}  // namespace platform::render
