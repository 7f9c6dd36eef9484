#pragma once
// A large picture copied straight into a software-drawn picture, run by run.
//
// SDL's blitter blends every pixel of a picture with see-through parts, even
// where it is fully opaque or fully clear, and with a colour tint it takes a
// slow path for every pixel. A scenery layer is drawn every frame at the same
// size and is mostly clear sky and solid ground with a thin see-through edge,
// so its rows are split once into runs: clear runs are skipped, opaque runs
// copied, and only the partly see-through pixels blended.
//
// The result is the picture SDL's own blit of the whole texture gives, pixel
// for pixel (32-bit ARGB, the blend and the tint worked out in the same whole
// numbers), except that an opaque pixel leaves alpha 255 (SDL's blend keeps
// the alpha that was under it; the screen is opaque either way). A tint held
// for two draws is baked into a tinted copy of the picture, so a lasting tint
// costs a plain copy; a tint that changes every frame (a fade) is worked into
// each pixel as it is copied.

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::render {

// A run of one row's pixels that are all opaque or all partly see-through.
// Clear runs are not stored.
struct PixelRun {
    int x = 0;
    int length = 0;
    bool partial = false;     // partly see-through: blended
    std::uint32_t first = 0;  // its first pixel in the map's pixel store
};

class SpanMap {
public:
    // The runs of an ARGB8888 surface; null if the surface is of another
    // format or cannot be read.
    static std::unique_ptr<SpanMap> of(const SDL_Surface& surface);

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether any pixel is clear or partly see-through (SDL would blend the texture).
    bool seeThrough() const { return seeThrough_; }
    std::span<const PixelRun> row(int y) const;
    std::size_t opaquePixels() const { return opaquePixels_; }
    std::size_t partialPixels() const { return partialPixels_; }

    // Draws the `source` part of the picture with its top left corner at
    // (x, y) of `target` (ARGB8888), within `clip` (target pixels), tinted by
    // `tint` (0xAARRGGBB; 0xFFFFFFFF: as drawn, a lower alpha: see-through).
    // False, drawing nothing, if the target is not ARGB8888 or cannot be
    // written directly.
    bool draw(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& source, int x, int y, std::uint32_t tint);

    // Whether a baked tinted copy is held, and for which tint (tests read it).
    bool holdsTint(std::uint32_t tint) const { return bakedTint_ == tint && !tinted_.empty(); }

private:
    SpanMap() = default;
    // The pixels drawn for `tint`: the picture's own, a baked tinted copy, or
    // null when the tint is to be worked in while copying.
    const std::uint32_t* pixelsFor(std::uint32_t tint);

    int width_ = 0;
    int height_ = 0;
    bool seeThrough_ = false;
    std::size_t opaquePixels_ = 0;
    std::size_t partialPixels_ = 0;
    std::vector<std::uint32_t> rowStarts_;  // height + 1 indices into runs_
    std::vector<PixelRun> runs_;
    std::vector<std::uint32_t> pixels_;  // the opaque and partial pixels, run after run
    std::vector<std::uint32_t> tinted_;  // pixels_ tinted by bakedTint_
    std::uint32_t bakedTint_ = 0xFFFFFFFFu;
    std::uint32_t lastTint_ = 0xFFFFFFFFu;  // the tint of the draw before
};

}  // namespace platform::render
