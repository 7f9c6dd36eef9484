/*
 * Checks the way of a sprite from SVG text to a texture: reading and measuring the file, sharing
 * it through a library, and rasterising it at the size drawn. The cache tests ask for a sprite at
 * a drawn size and compare the texture's size with the running raster and texture counts, which
 * tell reuse from remaking. Where age or settling matters, `endFrame` has to be called after the
 * requests of each frame, because the cache counts in frames. Tests that provoke errors turn the
 * log's stderr output off and must turn it on again at their end.
 */
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_texture_cache.h"
#include "render_test_support.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::render::Renderer;
using platform::render::Sprite;
using platform::render::SpriteLibrary;
using platform::render::SpriteRef;
using platform::render::SpriteTextureCache;
using platform::render::TextureSizing;

namespace {

// Twice as wide as high and filled to the edges with one opaque colour, so sizes are easy to work
// out and its texture must count as opaque.
const char* const squareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'><rect width='100' height='50' "
    "fill='#ff0000'/></svg>";

}  // namespace

TEST(Sprite, ReadsItsOwnSizeFromTheFile) {
    const SpriteRef sprite = Sprite::load(render_test::spritesDir() / "engine" / "stripes.svg");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pixelWidth(), 200.0f);
    EXPECT_FLOAT_EQ(sprite->pixelHeight(), 100.0f);
    // One unit is 100 pixels: 200 x 100 pixels make 2 x 1 units.
    EXPECT_FLOAT_EQ(sprite->unitWidth(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->unitHeight(), 1.0f);
}

TEST(Sprite, EverySpriteHasItsOwnId) {
    // Both sprites are made from the same text, so an id derived from the content would be the
    // same and fail.
    const SpriteRef a = Sprite::fromSvg("a", squareSvg);
    const SpriteRef b = Sprite::fromSvg("b", squareSvg);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
}

TEST(Sprite, BadFilesAreLoggedErrors) {
    const test_support::ExpectLoggedError expect("not a readable SVG picture");
    const test_support::ExpectLoggedError expectToo("cannot be read");
    platform::log::setStderrEnabled(false);
    const std::filesystem::path dir = render_test::outputDir();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is loaded.
    std::ofstream(dir / "not_svg.svg") << "this is no picture";
    // An empty file can be opened and read, so it must be reported as a bad picture and not as a
    // file that cannot be read.
    std::ofstream(dir / "empty.svg");
    struct Case {
        std::filesystem::path file;
        const char* expected;
    };
    const Case cases[] = {
        {dir / "does_not_exist.svg", "cannot be read"},
        {dir / "not_svg.svg", "not a readable SVG"},
        {dir / "empty.svg", "not a readable SVG"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the message of an earlier file from satisfying the
        // check for a later one.
        platform::log::Capture capture;
        EXPECT_FALSE(Sprite::load(c.file)) << c.file;
        EXPECT_TRUE(capture.contains(c.expected)) << c.file;
    }
    // The setting is not tied to this test's scope and would stay off for the tests that run after
    // it.
    platform::log::setStderrEnabled(true);
}

TEST(SpriteLibrary, LoadsEachFileOnceAndSharesIt) {
    SpriteLibrary library(render_test::spritesDir());
    const SpriteRef first = library.get("engine/square_red.svg");
    const SpriteRef second = library.get("engine/square_red.svg");
    ASSERT_TRUE(first);
    // Compares the references, so this asks for the very same sprite and not merely an equal
    // picture.
    EXPECT_EQ(first, second);
    EXPECT_EQ(library.loadedCount(), 1u);
}

TEST(SpriteLibrary, RefusesPathsOutsideItsFolderAndReportsOnce) {
    const test_support::ExpectLoggedError expect("is not a path inside the sprite folder");
    const test_support::ExpectLoggedError expectToo("cannot be read");
    platform::log::setStderrEnabled(false);
    // The root is the `engine` folder itself, so "../engine/square_red.svg" leads to a file that
    // exists; it must be refused for the form of its path, not because nothing is there.
    SpriteLibrary library(render_test::spritesDir() / "engine");
    // Steps up to the parent are tried at the start, behind a folder name and with backslashes,
    // next to an absolute path.
    for (const char* path : {"../engine/square_red.svg", "/etc/passwd", "", "a\\..\\b.svg", "engine/../../x.svg"}) {
        platform::log::Capture capture;
        EXPECT_FALSE(library.get(path)) << path;
        EXPECT_FALSE(capture.lines().empty()) << path;
    }
    // One capture spans both requests, so a single line means the second request failed silently.
    platform::log::Capture capture;
    EXPECT_FALSE(library.get("missing.svg"));
    EXPECT_FALSE(library.get("missing.svg"));
    EXPECT_EQ(capture.lines().size(), 1u) << "a missing sprite is reported once";
    platform::log::setStderrEnabled(true);
}

// The width follows the larger of the two stretches. Drawing 100 x 50 at 100 x 200 stretches it by
// 1 and by 4, so the raster must be at least 400 wide although only 100 columns are shown.
TEST(SpriteTextureCache, RasterisesAtTheScreenSizeInSteps) {
    const SpriteRef sprite = Sprite::fromSvg("wide", squareSvg);  // 100 x 50
    ASSERT_TRUE(sprite);
    // Its own size exactly.
    EXPECT_EQ(SpriteTextureCache::rasterWidthFor(*sprite, 100.0f, 50.0f), 100);
    // Double size exactly.
    EXPECT_EQ(SpriteTextureCache::rasterWidthFor(*sprite, 200.0f, 100.0f), 200);
    // In between: the next step up, never smaller than asked.
    const int width = SpriteTextureCache::rasterWidthFor(*sprite, 130.0f, 65.0f);
    // A width of 130 may be rounded up by at most 12 pixels, about 9 percent, so steps can be
    // neither skipped nor much coarser than that.
    EXPECT_GE(width, 130);
    EXPECT_LE(width, 142);
    // A stretched sprite is rasterised for its larger stretch.
    EXPECT_GE(SpriteTextureCache::rasterWidthFor(*sprite, 100.0f, 200.0f), 400);
    // Small changes of size share a step.
    EXPECT_EQ(SpriteTextureCache::rasterWidthFor(*sprite, 131.0f, 65.5f),
              SpriteTextureCache::rasterWidthFor(*sprite, 133.0f, 66.5f));
    // Nothing to draw.
    EXPECT_EQ(SpriteTextureCache::rasterWidthFor(*sprite, 0.0f, 50.0f), 0);
    // A negative size counts as nothing to draw, like zero, and gives no raster width.
    EXPECT_EQ(SpriteTextureCache::rasterWidthFor(*sprite, -4.0f, 50.0f), 0);
    // Enormous sizes are capped.
    EXPECT_LE(SpriteTextureCache::rasterWidthFor(*sprite, 1e7f, 5e6f), SpriteTextureCache::maxTextureSide);
}

TEST(SpriteTextureCache, SteppedTexturesAreReusedAndRemadeOnlyOnABigChange) {
    auto renderer = Renderer::createHeadless(64, 64);
    ASSERT_TRUE(renderer);
    // Builds its own cache with stepped sizing, since the one belonging to this renderer sizes
    // exactly.
    SpriteTextureCache cache(renderer->sdl(), TextureSizing::steps, true);
    const SpriteRef sprite = Sprite::fromSvg("wide", squareSvg);
    ASSERT_TRUE(sprite);

    const auto first = cache.get(*sprite, 100.0f, 50.0f);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.width, 100);
    EXPECT_EQ(first.height, 50);
    EXPECT_TRUE(first.opaque);
    // `rasterCount` grows with every picture made and `textureCount` tells how many are held; the
    // two together show whether a request reused a texture.
    EXPECT_EQ(cache.rasterCount(), 1u);
    EXPECT_EQ(cache.get(*sprite, 100.0f, 50.0f).texture, first.texture);
    // 98 is rounded up to the step at 100, so the texture is drawn slightly reduced and nothing is
    // rasterised.
    EXPECT_EQ(cache.get(*sprite, 98.0f, 49.0f).texture, first.texture) << "a little smaller: same step";
    EXPECT_EQ(cache.rasterCount(), 1u);

    const auto larger = cache.get(*sprite, 300.0f, 150.0f);
    EXPECT_NE(larger.texture, first.texture);
    EXPECT_GE(larger.width, 300);
    EXPECT_LE(larger.width, 330);
    EXPECT_EQ(cache.rasterCount(), 2u);
    // The 100 wide texture is kept beside the larger one, so going back to the small size needs no
    // new raster.
    EXPECT_EQ(cache.textureCount(), 2u);
}

TEST(SpriteTextureCache, ExactTexturesFitTheDrawnSize) {
    auto renderer = Renderer::createHeadless(64, 64);
    ASSERT_TRUE(renderer);
    SpriteTextureCache& cache = renderer->spriteTextures();
    ASSERT_EQ(cache.sizing(), TextureSizing::exact) << "the software renderer sizes exactly";
    const SpriteRef sprite = Sprite::fromSvg("wide", squareSvg);  // 100 x 50
    const SpriteRef round = Sprite::fromSvg(
        "round", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><circle cx='5' cy='5' r='5'/></svg>");
    ASSERT_TRUE(sprite && round);

    const auto first = cache.get(*sprite, 130.0f, 65.0f);
    // Exactly 130, where stepped sizing may give anything up to 142.
    EXPECT_EQ(first.width, 130);
    EXPECT_EQ(first.height, 65);
    // Drawn out of proportion: still exactly the size drawn.
    const auto stretched = cache.get(*round, 300.0f, 20.0f);
    // Width and height are taken separately here: the 10 x 10 circle is stretched 30 times across
    // and twice down.
    EXPECT_EQ(stretched.width, 300);
    EXPECT_EQ(stretched.height, 20);
    EXPECT_FALSE(stretched.opaque) << "a circle's corners are see-through";
}

TEST(SpriteTextureCache, AChangingSizeUsesTheSteppedTextureUntilItSettles) {
    auto renderer = Renderer::createHeadless(64, 64);
    ASSERT_TRUE(renderer);
    SpriteTextureCache& cache = renderer->spriteTextures();
    const SpriteRef sprite = Sprite::fromSvg("wide", squareSvg);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(cache.get(*sprite, 100.0f, 50.0f).width, 100);
    cache.endFrame();
    // A pulse: a new size every frame is drawn from stepped textures.
    for (int frame = 0; frame < 10; ++frame) {
        // Widths run from 101 to 110, so no size is asked for in two frames running and none can
        // settle.
        const float width = 101.0f + static_cast<float>(frame);
        const auto texture = cache.get(*sprite, width, width / 2.0f);
        // A texture exactly as wide as the request would mean a picture had been made for this one
        // frame.
        EXPECT_NE(texture.width, static_cast<int>(width)) << "frame " << frame;
        cache.endFrame();
    }
    const std::uint64_t rastersDuringPulse = cache.rasterCount();
    // The count runs from the start of the test, so the limit of four includes the exact 100 wide
    // picture made before the pulse.
    EXPECT_LE(rastersDuringPulse, 4u) << "a few steps, not one picture per frame";
    // The size holds: after a few frames it gets its own exact texture.
    int exactFromFrame = -1;
    // Runs two frames longer than needed, so an exact texture that comes late is recorded with its
    // frame and not just as missing.
    for (int frame = 0; frame < static_cast<int>(SpriteTextureCache::framesToSettle) + 2; ++frame) {
        if (cache.get(*sprite, 150.0f, 75.0f).width == 150 && exactFromFrame < 0) exactFromFrame = frame;
        cache.endFrame();
    }
    // The first frame at the new size already counts as one, so the exact texture comes with
    // request number `framesToSettle`, which is one less when counted from 0.
    EXPECT_EQ(exactFromFrame, static_cast<int>(SpriteTextureCache::framesToSettle) - 1);
}

TEST(SpriteTextureCache, FreesTexturesLongUnused) {
    auto renderer = Renderer::createHeadless(64, 64);
    ASSERT_TRUE(renderer);
    SpriteTextureCache& cache = renderer->spriteTextures();
    const SpriteRef kept = Sprite::fromSvg("kept", squareSvg);
    const SpriteRef dropped = Sprite::fromSvg("dropped", squareSvg);
    ASSERT_TRUE(kept && dropped);
    cache.get(*dropped, 100.0f, 50.0f);
    // The 120 extra frames leave room for a cache that does not look for old textures in every
    // frame. `kept` is requested each time and so must survive.
    for (std::uint64_t frame = 0; frame < SpriteTextureCache::framesKeptUnused + 120; ++frame) {
        cache.get(*kept, 100.0f, 50.0f);
        cache.endFrame();
    }
    EXPECT_EQ(cache.textureCount(), 1u);
    // Asked for again, it comes back.
    EXPECT_NE(cache.get(*dropped, 100.0f, 50.0f).texture, nullptr);
    // Three rasters: `dropped`, `kept`, and `dropped` again after it was freed. A fourth would
    // mean `kept` had been remade on the way.
    EXPECT_EQ(cache.rasterCount(), 3u);
}

TEST(SvgRaster, OnlyPicturesWithASizeAreRasterised) {
    using platform::render::svgHasPictureSize;
    struct Case {
        const char* text;
        bool sized;
    };
    // A size comes from width and height or from the viewBox, with either kind of quotes. The
    // refused cases include near misses: "stroke-width" is not a width, "svgx" is not an svg
    // element, and a tag that is not closed does not count.
    const Case cases[] = {
        {"<svg width='10' height='20'/>", true},
        {"<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg'\n width=\"10px\" height=\"2.5\">", true},
        {"<svg viewBox='0 0 640 480'></svg>", true},
        {"<svg viewBox='0,0,64,48'></svg>", true},
        {"<svg></svg>", false},
        {"<svg width='0' height='10'/>", false},
        {"<svg width='abc' height='10'/>", false},
        {"<svg stroke-width='3' height='10'/>", false},
        {"<svg viewBox='0 0 0 480'/>", false},
        {"<svgx width='10' height='10'/>", false},
        {"<svg width='10' height='10'", false},
        {"garbage", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(svgHasPictureSize(c.text), c.sized) << c.text;
    EXPECT_FALSE(platform::render::rasteriseSvg("<svg></svg>", 0));
    // Only the width is given; the height follows from the picture's shape, so 10 x 20 at width 30
    // becomes 30 x 60.
    const auto surface = platform::render::rasteriseSvg("<svg width='10' height='20'><rect width='10' height='20'/></svg>", 30);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->w, 30);
    EXPECT_EQ(surface->h, 60);
}
