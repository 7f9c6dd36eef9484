// A picture copied run by run must look exactly like SDL's blit of the whole
// picture: the same colours to the last bit, tinted or not, clipped or not.

#include "platform/render/span_map.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

using platform::render::SpanMap;
using platform::render::SurfacePtr;

namespace {

// Finds the row in bytes first and casts to 32-bit pixels afterwards, because `pitch` counts bytes
// and a row may be padded beyond width * 4. There is no bounds check, so callers must keep x and y
// inside the surface.
std::uint32_t& spanPixel(SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface.pitch)[x];
}

// Puts alpha in the top byte of each pixel, which is what lets the tests below read it with `>>
// 24` and build pixels with `alpha << 24`.
SurfacePtr argbSurface(int width, int height) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

// A scenery-like picture: runs of clear, opaque and partly see-through pixels
// of random lengths and colours (`seeThrough` false: every pixel opaque).
SurfacePtr runsPicture(int width, int height, bool seeThrough, unsigned seed) {
    SurfacePtr picture = argbSurface(width, height);
    // A seeded mt19937 gives the same numbers on every run, so a failing pixel can be found again
    // from the same seed.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // Run lengths go from 1 to 23 pixels, so single-pixel runs occur as well as long ones.
            const int length = 1 + static_cast<int>(random() % 23);
            const unsigned kind = seeThrough ? random() % 3 : 1;
            // The last run of a row is cut at the right edge: at x = 90 with length 20 in a
            // picture 97 wide it ends at 97.
            for (int end = std::min(width, x + length); x < end; ++x) {
                // Kind 0 is clear and kind 1 opaque. Kind 2 draws a new alpha from 1 to 254 for
                // every pixel, so one partly see-through run holds many alphas but never 0 or 255.
                const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
                // Clear pixels get a random colour too, so a copy that wrongly lets them through
                // changes the screen and is noticed.
                spanPixel(*picture, x, y) = (alpha << 24) | (random() & 0xFFFFFFu);
            }
        }
    }
    return picture;
}

// What is already on screen: random colours, now and then not fully opaque
// (a see-through draw before lowers the alpha).
SurfacePtr screenUnder(int width, int height, unsigned seed) {
    SurfacePtr screen = argbSurface(width, height);
    std::mt19937 random(seed);
    // About one pixel in four gets alpha 0xFD instead of 0xFF, so the comparison also covers how a
    // draw treats the alpha already on the screen.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            spanPixel(*screen, x, y) = (random() % 4 == 0 ? 0xFD000000u : 0xFF000000u) | (random() & 0xFFFFFFu);
    return screen;
}

// The conversion makes a new surface with its own pixels, so drawing on the copy leaves the
// original as it was for the next draw.
SurfacePtr copyOf(const SDL_Surface& surface) {
    return SurfacePtr(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_ARGB8888, 0));
}

// One case of the comparison with SDL. A case names only what differs; the rest stays a whole 240
// x 150 picture, untinted, at (20, 10) on a 300 x 200 screen.
struct SpanDraw {
    std::string name;
    bool seeThrough = true;
    // The top byte is the fade and the lower three multiply the colour; all ones changes nothing.
    std::uint32_t tint = 0xFFFFFFFFu;  // 0xAARRGGBB
    SDL_Rect clip{0, 0, 300, 200};
    SDL_Rect source{0, 0, 240, 150};
    // Screen position of the top left corner of `source`, not of the whole picture; it may be
    // negative.
    int x = 20;
    int y = 10;
};

}  // namespace

// Walks each row with one x that is carried from run to run, so every pixel is checked once,
// either as part of a run or as part of a gap.
TEST(SpanMap, RunsCoverThePictureWithoutItsClearPixels) {
    const SurfacePtr picture = runsPicture(97, 31, true, 3);
    const std::unique_ptr<SpanMap> map = SpanMap::of(*picture);
    ASSERT_TRUE(map);
    std::size_t opaque = 0;
    std::size_t partial = 0;
    for (int y = 0; y < picture->h; ++y) {
        int x = 0;
        for (const auto& run : map->row(y)) {
            // Pixels skipped before a run must be clear. With x at 5 and the next run at 9,
            // columns 5 to 8 are checked here.
            for (; x < run.x; ++x) EXPECT_EQ(spanPixel(*picture, x, y) >> 24, 0u) << x << "," << y;
            for (; x < run.x + run.length; ++x) {
                const std::uint32_t alpha = spanPixel(*picture, x, y) >> 24;
                // A run is either wholly opaque or wholly partial; one pixel of the other sort
                // inside it fails here.
                EXPECT_EQ(alpha == 255, !run.partial) << x << "," << y;
                EXPECT_NE(alpha, 0u) << x << "," << y;
            }
            (run.partial ? partial : opaque) += static_cast<std::size_t>(run.length);
        }
        // What is left after the last run must be clear too, and in a row without runs that is the
        // whole row.
        for (; x < picture->w; ++x) EXPECT_EQ(spanPixel(*picture, x, y) >> 24, 0u) << x << "," << y;
    }
    EXPECT_EQ(map->opaquePixels(), opaque);
    EXPECT_EQ(map->partialPixels(), partial);
    // Guards the test itself: the counts would also agree if the picture had no pixels of one
    // sort.
    EXPECT_GT(opaque, 0u);
    EXPECT_GT(partial, 0u);
    EXPECT_TRUE(map->seeThrough());
    EXPECT_FALSE(SpanMap::of(*runsPicture(40, 8, false, 4))->seeThrough());
}

TEST(SpanMap, OnlyThirtyTwoBitArgbPicturesAreMapped) {
    // This format has 32 bits and alpha as well, but red and blue change places, so checking the
    // depth alone would not be enough to refuse it.
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(SpanMap::of(*rgb), nullptr);
    const SurfacePtr picture = runsPicture(16, 16, true, 5);
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888));
    // Here the picture is fine and the target has the wrong format, which only shows when drawing;
    // `draw` reports it by returning false.
    EXPECT_FALSE(
        SpanMap::of(*picture)->draw(*screen, SDL_Rect{0, 0, 16, 16}, SDL_Rect{0, 0, 16, 16}, 0, 0, 0xFFFFFFFFu));
}

TEST(SpanMap, LooksLikeSdlsBlitOfTheWholePicture) {
    // The cases combine opacity, tint, fade, clip and source. In "reaching past the screen", x =
    // -55 hides picture columns 0 to 54, and y = 120 leaves only the first 80 of 150 rows on the
    // 200 high screen.
    const SpanDraw draws[] = {
        {.name = "see-through"},
        {.name = "opaque", .seeThrough = false},
        {.name = "tinted", .tint = 0xFF9EC7FFu},
        {.name = "opaque tinted", .seeThrough = false, .tint = 0xFF9EC7FFu},
        {.name = "faded", .tint = 0x80FFFFFFu},
        {.name = "opaque, faded and tinted", .seeThrough = false, .tint = 0x409EC7FFu},
        {.name = "clipped on all sides", .clip = {50, 30, 131, 77}},
        {.name = "a part of the picture", .source = {37, 11, 101, 90}, .x = 3, .y = 60},
        {.name = "reaching past the screen", .source = {0, 0, 240, 150}, .x = -55, .y = 120},
        {.name = "tinted and clipped", .tint = 0xFF3080C0u, .clip = {0, 0, 90, 200}, .x = -7},
    };
    int seed = 10;
    for (const SpanDraw& draw : draws) {
        SCOPED_TRACE(draw.name);
        ++seed;
        const SurfacePtr picture = runsPicture(240, 150, draw.seeThrough, static_cast<unsigned>(seed));
        const SurfacePtr under = screenUnder(300, 200, static_cast<unsigned>(seed) + 100);
        std::unique_ptr<SpanMap> map = SpanMap::of(*picture);
        ASSERT_TRUE(map);

        SurfacePtr expected = copyOf(*under);
        const auto fade = static_cast<Uint8>(draw.tint >> 24);
        // Plain copying is used only for an opaque, unfaded picture; a fade below 255 needs
        // blending even when every pixel is opaque.
        SDL_SetSurfaceBlendMode(picture.get(),
                                draw.seeThrough || fade < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetSurfaceAlphaMod(picture.get(), fade);
        // The casts keep the lowest byte after each shift: 0xFF9EC7FF gives red 0x9E, green 0xC7
        // and blue 0xFF.
        SDL_SetSurfaceColorMod(picture.get(), static_cast<Uint8>(draw.tint >> 16), static_cast<Uint8>(draw.tint >> 8),
                               static_cast<Uint8>(draw.tint));
        SDL_SetClipRect(expected.get(), &draw.clip);
        SDL_Rect source = draw.source;
        // SDL writes the clipped rectangle back into `placed`, so it is built afresh here and the
        // case keeps its own numbers for the draws below.
        SDL_Rect placed{draw.x, draw.y, source.w, source.h};
        ASSERT_EQ(SDL_BlitSurface(picture.get(), &source, expected.get(), &placed), 0) << SDL_GetError();

        // Drawn three times: a tint seen once is worked in while copying, held
        // it is baked; each way must give the same picture.
        for (int time = 0; time < 3; ++time) {
            // Each draw starts from the untouched screen; drawing over the last result would blend
            // the picture in twice.
            SurfacePtr drawn = copyOf(*under);
            ASSERT_TRUE(map->draw(*drawn, draw.clip, draw.source, draw.x, draw.y, draw.tint));
            int wrong = 0;
            // Stops after five wrong pixels, as a real fault could otherwise print up to 60,000
            // messages.
            for (int y = 0; y < drawn->h && wrong < 5; ++y) {
                for (int x = 0; x < drawn->w && wrong < 5; ++x) {
                    std::uint32_t want = spanPixel(*expected, x, y);
                    // Turns a screen column back into a picture column: with draw.x = 3 and
                    // source.x = 37, screen column 10 shows picture column 44.
                    const int sourceX = x - draw.x + draw.source.x;
                    const int sourceY = y - draw.y + draw.source.y;
                    const SDL_Point at{x, y};
                    // Must be tested before the picture is read below, since a screen pixel
                    // outside the drawn part has no picture pixel and `spanPixel` would read out
                    // of bounds.
                    const bool inside = SDL_PointInRect(&at, &draw.clip) == SDL_TRUE && sourceX >= draw.source.x &&
                                        sourceX < draw.source.x + draw.source.w && sourceY >= draw.source.y &&
                                        sourceY < draw.source.y + draw.source.h;
                    // An opaque pixel (not faded) leaves the screen opaque.
                    if (inside && fade == 255 && (spanPixel(*picture, sourceX, sourceY) >> 24) == 255)
                        want |= 0xFF000000u;
                    if (spanPixel(*drawn, x, y) != want) {
                        ++wrong;
                        ADD_FAILURE() << "draw " << time << " at " << x << "," << y << ": " << std::hex
                                      << spanPixel(*drawn, x, y) << " instead of " << want << " (picture "
                                      << spanPixel(*picture, std::clamp(sourceX, 0, 239), std::clamp(sourceY, 0, 149))
                                      << ", under " << spanPixel(*under, x, y) << ")";
                    }
                }
            }
        }
        // After three draws with the same tint the map must be holding it, which shows that the
        // baked way was really among those compared.
        if (draw.tint != 0xFFFFFFFFu) {
            EXPECT_TRUE(map->holdsTint(draw.tint));
        }
    }
}
