/*
 * Draws onto a headless renderer, captures the picture and checks chosen pixels against values
 * worked out by hand. Most tests share a fixture that starts a grey 480x270 frame, so reference
 * coordinates divide by 4 to give output pixels; the letterbox tests build their own renderer to
 * vary the screen's shape. A test draws, captures and then samples, and calls beginFrame again
 * when it needs a clean background. Two tests also go through the disk: a saved PNG is read back,
 * and a mixed drawing is compared with a stored reference.
 */
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_texture_cache.h"
#include "render_test_support.h"
#include "support/logged_errors.h"

#include <SDL2/SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

#include <utility>

using platform::Color;
using platform::render::DrawOptions;
using platform::render::Renderer;
using platform::render::RowBand;
using platform::render::ScreenRect;
using platform::render::Sprite;
using platform::render::SpriteRef;
using platform::render::SpriteTexture;
using platform::render::SurfacePtr;
using render_test::near;
using render_test::Pixel;
using render_test::pixelAt;
using namespace render_test::colors;

namespace {

// The loaded result is handed on unchecked, so a test asserts the sprite before it dereferences
// it.
SpriteRef engineSprite(const char* file) { return Sprite::load(render_test::spritesDir() / "engine" / file); }

// GoogleTest builds a new fixture object for each test, so every test here gets its own renderer,
// and texture and draw counters do not carry over from one test to the next.
class RendererTest : public ::testing::Test {
protected:
    // 1920x1080 reference at a quarter: 480x270 output, one output pixel per 4 reference pixels.
    void SetUp() override {
        renderer = Renderer::createHeadless(480, 270);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies can
        // use the renderer without checking it again.
        ASSERT_TRUE(renderer);
        // The first frame is already begun here, so a test may draw at once. Grey differs from the
        // colours of the test sprites, which makes uncovered pixels easy to tell apart.
        renderer->beginFrame(Color::fromBytes(128, 128, 128));
    }
    // Takes the picture as drawn so far; the frame need not be ended first. The check is EXPECT
    // because GoogleTest's ASSERT macros return without a value and so cannot be used in a
    // function that returns a surface.
    SurfacePtr picture() {
        SurfacePtr p = renderer->capture();
        EXPECT_TRUE(p);
        return p;
    }
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST(RendererLetterbox, BarsAreBlackAndTheScreenHasItsBackground) {
    // 4:1 is wider than any screen filled edge to edge: bars at the sides.
    auto renderer = Renderer::createHeadless(400, 100);
    // Asserted before use, as a refused size gives a null renderer.
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Color::fromBytes(10, 200, 30));
    const SurfacePtr p = renderer->capture();
    ASSERT_TRUE(p);
    const ScreenRect view = renderer->letterbox().viewport();
    // The widest filled screen is 2560x1080, so a height of 100 allows a width of 237. The
    // remaining 163 pixels are split between the sides, and the left bar gets 81 of them.
    EXPECT_EQ(view, (ScreenRect{81, 0, 237, 100}));
    EXPECT_EQ(pixelAt(*p, 10, 50), black);
    EXPECT_EQ(pixelAt(*p, 390, 50), black);
    EXPECT_EQ(pixelAt(*p, 200, 50), (Pixel{10, 200, 30, 255}));
    // Nothing drawn in reference coordinates reaches the bars.
    renderer->fillRect(ScreenRect{-500, -500, 5000, 3000}, Color::white());
    // The rectangle runs from -500 to 4500 across, well past both ends of the 2560 unit reference
    // screen. Without clipping to the viewport it would paint the bars white.
    const SurfacePtr after = renderer->capture();
    EXPECT_EQ(pixelAt(*after, 10, 50), black);
    EXPECT_EQ(pixelAt(*after, 200, 50), white);
}

TEST(RendererLetterbox, WideAndPhoneScreensAreFilled) {
    // 640x360 is 16:9 and 650x300 is about 2.17:1. Both lie below the widest filled shape of about
    // 2.37:1, so neither needs bars.
    for (const auto& [width, height] : {std::pair{640, 360}, std::pair{650, 300}}) {
        auto renderer = Renderer::createHeadless(width, height);
        ASSERT_TRUE(renderer);
        renderer->beginFrame(Color::fromBytes(10, 200, 30));
        const SurfacePtr p = renderer->capture();
        ASSERT_TRUE(p);
        EXPECT_EQ(renderer->letterbox().viewport(),
                  (ScreenRect{0, 0, static_cast<float>(width), static_cast<float>(height)}));
        // Opposite corners are sampled because a viewport one pixel short or shifted would first
        // show there.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, height - 1}, std::pair{width / 2, 1}})
            EXPECT_EQ(pixelAt(*p, x, y), (Pixel{10, 200, 30, 255})) << width << "x" << height << " at " << x << "," << y;
    }
}

TEST(RendererLetterbox, RefusesUnusableSizes) {
    const test_support::ExpectLoggedError expect("is not a usable size");
    platform::log::setStderrEnabled(false);
    // The capture must exist before the calls below, as it is asked afterwards for the message
    // they log.
    platform::log::Capture capture;
    // An empty, a negative and an oversized side are each refused with a null renderer. The checks
    // are EXPECT, so a failure still reaches the last line, which turns stderr logging back on for
    // later tests.
    EXPECT_FALSE(Renderer::createHeadless(0, 100));
    EXPECT_FALSE(Renderer::createHeadless(100, -1));
    EXPECT_FALSE(Renderer::createHeadless(100000, 100));
    EXPECT_TRUE(capture.contains("not a usable size"));
    platform::log::setStderrEnabled(true);
}

TEST_F(RendererTest, FillRectUsesReferenceCoordinates) {
    // A quarter of this rectangle is 100x50 output pixels starting at (100, 50), so the last pixel
    // covered is (199, 99).
    renderer->fillRect(ScreenRect{400, 200, 400, 200}, Color::fromBytes(0, 0, 255));
    const SurfacePtr p = picture();
    EXPECT_EQ(pixelAt(*p, 100, 50), blue);   // (400, 200) / 4
    EXPECT_EQ(pixelAt(*p, 199, 99), blue);
    EXPECT_EQ(pixelAt(*p, 200, 100), grey);  // just outside
    // One pixel left of the edge; together with the sample at (200, 100) it catches a rectangle
    // that is rounded outwards.
    EXPECT_EQ(pixelAt(*p, 99, 50), grey);
}

TEST_F(RendererTest, SpritesShowTheirPictureFlippedAndRotatedAsAsked) {
    const SpriteRef quadrants = engineSprite("quadrants.svg");
    ASSERT_TRUE(quadrants);
    // The expected colours are those seen on screen after the flips and the turn, not those of the
    // sprite's own corners.
    struct Case {
        DrawOptions options;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {DrawOptions{}, red, green, blue, yellow},
        {DrawOptions{.flipX = true}, green, red, yellow, blue},
        {DrawOptions{.flipY = true}, blue, yellow, red, green},
        {DrawOptions{.flipX = true, .flipY = true}, yellow, blue, green, red},
        // A quarter turn counter-clockwise: the top-right corner comes to the top-left.
        {DrawOptions{.rotation = 90.0f}, green, yellow, red, blue},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh background, so a picture left by the previous case cannot
        // satisfy the checks.
        renderer->beginFrame(Color::fromBytes(128, 128, 128));
        renderer->drawSprite(*quadrants, ScreenRect{400, 200, 400, 400}, Color::white(), c.options);
        const SurfacePtr p = picture();
        // The sprite covers output (100..200, 50..150); sample inside each quadrant.
        EXPECT_TRUE(near(pixelAt(*p, 125, 75), c.topLeft)) << toString(pixelAt(*p, 125, 75));
        EXPECT_TRUE(near(pixelAt(*p, 175, 75), c.topRight)) << toString(pixelAt(*p, 175, 75));
        EXPECT_TRUE(near(pixelAt(*p, 125, 125), c.bottomLeft)) << toString(pixelAt(*p, 125, 125));
        EXPECT_TRUE(near(pixelAt(*p, 175, 125), c.bottomRight)) << toString(pixelAt(*p, 175, 125));
        // Ten pixels left of the sprite: neither a flip nor a quarter turn may move the square out
        // of its rectangle.
        EXPECT_EQ(pixelAt(*p, 90, 100), grey);
    }
}

TEST_F(RendererTest, TintAndAlphaBlendOverWhatIsBehind) {
    const SpriteRef square = engineSprite("square_white.svg");
    ASSERT_TRUE(square);
    // Black behind the sprites keeps the sums simple: a red tint at half alpha over black gives
    // 255 * 0.5, about 128.
    renderer->fillRect(ScreenRect{0, 0, 1920, 1080}, Color::black());
    renderer->drawSprite(*square, ScreenRect{0, 0, 400, 400}, Color{1.0f, 0.0f, 0.0f, 0.5f});
    renderer->drawSprite(*square, ScreenRect{800, 0, 400, 400}, Color{0.0f, 1.0f, 1.0f, 1.0f});
    renderer->drawSprite(*square, ScreenRect{1200, 0, 400, 400}, Color::white(0.0f));
    const SurfacePtr p = picture();
    // The tolerance of 3 leaves room for rounding in the blend. Output x 50, 250 and 350 are the
    // middles of the three squares, which start at 0, 200 and 300.
    EXPECT_TRUE(near(pixelAt(*p, 50, 50), Pixel{128, 0, 0, 255}, 3)) << toString(pixelAt(*p, 50, 50));
    EXPECT_TRUE(near(pixelAt(*p, 250, 50), Pixel{0, 255, 255, 255}, 3)) << toString(pixelAt(*p, 250, 50));
    EXPECT_EQ(pixelAt(*p, 350, 50), black) << "an invisible sprite draws nothing";
}

TEST_F(RendererTest, ARepeatingPictureSlidesAndWrapsAtAnyOffset) {
    const SpriteRef stripes = engineSprite("stripes.svg");  // red, green, blue, white bands
    ASSERT_TRUE(stripes);
    const ScreenRect area{0, 0, 1600, 800};  // output 400 x 200: bands of 100 px
    // A quarter of the 400 pixel width is 100 pixels, so output x 50 shows what was at 150 in the
    // unmoved picture, the green band.
    renderer->drawSprite(*stripes, area, Color::white(), DrawOptions{.offsetU = 0.25});
    const SurfacePtr quarter = picture();
    EXPECT_EQ(pixelAt(*quarter, 50, 100), green) << "the picture slid left by one band";
    EXPECT_EQ(pixelAt(*quarter, 150, 100), blue);
    EXPECT_EQ(pixelAt(*quarter, 250, 100), white);
    EXPECT_EQ(pixelAt(*quarter, 350, 100), red) << "the first band wrapped round to the end";
    // Not one pixel of the background shows through at the wrap line.
    for (int x = 0; x < 400; ++x) ASSERT_NE(pixelAt(*quarter, x, 100), grey) << "gap at x " << x;

    // All three offsets differ from 0.25 by a whole number, so they must give the same picture.
    // The comparison is exact, and it relies on the earlier capture staying unchanged while new
    // frames are drawn.
    for (double same : {1.25, -0.75, 1000.25}) {
        renderer->beginFrame(Color::fromBytes(128, 128, 128));
        renderer->drawSprite(*stripes, area, Color::white(), DrawOptions{.offsetU = same});
        const SurfacePtr p = picture();
        // A step of 7 does not divide the band width of 100, so the samples fall at differing
        // places within the bands.
        for (int x = 0; x < 400; x += 7) {
            ASSERT_EQ(pixelAt(*p, x, 100), pixelAt(*quarter, x, 100)) << "offset " << same << " x " << x;
        }
    }
}

TEST_F(RendererTest, SpritesOffScreenAreNotRasterised) {
    const SpriteRef square = engineSprite("square_red.svg");
    ASSERT_TRUE(square);
    // This one ends at reference x -500 and the next starts at 2000, past the right edge at 1920,
    // so neither touches the screen.
    renderer->drawSprite(*square, ScreenRect{-900, 100, 400, 400}, Color::white());
    renderer->drawSprite(*square, ScreenRect{2000, 100, 400, 400}, Color::white());
    // Both counters are checked: a sprite that cannot be seen must cost neither a texture nor a
    // draw call.
    EXPECT_EQ(renderer->spriteTextures().rasterCount(), 0u);
    EXPECT_EQ(renderer->drawCalls(), 0u);
    // Spans -200 to 200, so its right half is visible and the texture has to be made now.
    renderer->drawSprite(*square, ScreenRect{-200, 100, 400, 400}, Color::white());
    EXPECT_EQ(renderer->spriteTextures().rasterCount(), 1u) << "partly visible: drawn";
}

TEST_F(RendererTest, TheScreenshotIsAPngOfThePicture) {
    const SpriteRef quadrants = engineSprite("quadrants.svg");
    ASSERT_TRUE(quadrants);
    // The sprite fills the left 270 columns and leaves the rest grey, so the file holds both
    // picture and background.
    renderer->drawSprite(*quadrants, ScreenRect{0, 0, 1080, 1080}, Color::white());
    const std::filesystem::path file = render_test::outputDir() / "screenshot_test" / "shot.png";
    // A file left by an earlier run would otherwise be read back and hide a save that wrote
    // nothing.
    std::filesystem::remove(file);
    ASSERT_TRUE(renderer->saveScreenshot(file));
    const SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded);
    // The loader chooses a pixel format to suit the file, so the surface is brought to one known
    // 32 bit layout before its pixels are read.
    const SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->w, 480);
    EXPECT_EQ(argb->h, 270);
    // Captured after saving, so the comparison also shows that writing the screenshot left the
    // picture as it was.
    const SurfacePtr p = picture();
    // A sparse grid of 21 rows by 44 columns, compared exactly since PNG is lossless.
    for (int y = 0; y < 270; y += 13)
        for (int x = 0; x < 480; x += 11) ASSERT_EQ(pixelAt(*argb, x, y), pixelAt(*p, x, y)) << x << "," << y;
}

TEST_F(RendererTest, AScreenshotThatCannotBeWrittenIsALoggedFailure) {
    const test_support::ExpectLoggedError expect("cannot write the picture");
    platform::log::setStderrEnabled(false);
    platform::log::Capture capture;
    const std::filesystem::path blocker = render_test::outputDir() / "not_a_folder";
    // An ordinary file takes the place of the parent folder, so no path below it can be created,
    // whatever rights the user has. The temporary stream closes at the end of the statement,
    // before the save is tried.
    std::ofstream(blocker) << "x";
    // The failure must come back as false. EXPECT lets the test go on to restore stderr logging
    // even when this check fails.
    EXPECT_FALSE(renderer->saveScreenshot(blocker / "shot.png"));
    EXPECT_TRUE(capture.contains("cannot write the picture"));
    platform::log::setStderrEnabled(true);
}

// Puts sliding, flipping, turning, fading and a see-through fill into one picture, so faults that
// appear only when they overlap are caught too.
TEST_F(RendererTest, ASmallDrawingMatchesItsReferenceImage) {
    const SpriteRef hill = engineSprite("hill.svg");
    const SpriteRef walker = engineSprite("walker_0.svg");
    const SpriteRef quadrants = engineSprite("quadrants.svg");
    ASSERT_TRUE(hill && walker && quadrants);
    // Covers the whole output and slides by 0.3 of its 480 pixels, which is 144, so the wrap line
    // lies inside the picture.
    renderer->drawSprite(*hill, ScreenRect{0, 0, 1920, 1080}, Color::white(), DrawOptions{.offsetU = 0.3});
    renderer->drawSprite(*walker, ScreenRect{300, 500, 240, 360}, Color::white());
    renderer->drawSprite(*walker, ScreenRect{700, 520, 160, 240}, Color::white(0.5f), DrawOptions{.flipX = true});
    renderer->drawSprite(*quadrants, ScreenRect{1300, 300, 300, 300}, Color::white(), DrawOptions{.rotation = 30.0f});
    renderer->fillRect(ScreenRect{40, 40, 600, 80}, Color::black(0.5f));
    const SurfacePtr p = picture();
    // The last argument is the same 60 that the check on differentPixels allows; change the two
    // together.
    const render_test::Comparison result = render_test::compareWithReference(*p, "renderer_drawing", 40, 60);
    EXPECT_TRUE(result.sizesMatch) << result.message;
    EXPECT_LE(result.differentPixels, 60) << result.message;
}

namespace {

// Scenery as the worlds draw it: see-through sky above, a half see-through
// band, an opaque foot.
constexpr const char* sceneryLayerSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200" viewBox="0 0 400 200">)"
    R"(<rect x="0" y="80" width="400" height="60" fill="#ff0000" fill-opacity="0.5"/>)"
    R"(<rect x="0" y="140" width="400" height="60" fill="#0000ff"/></svg>)";

}  // namespace

// Checks the row bands found in the texture first and then the pixels, because skipping clear rows
// and copying opaque ones must not change what is seen.
TEST_F(RendererTest, ASceneryLayerSkipsItsClearRowsAndCopiesItsOpaqueOnes) {
    const SpriteRef layer = Sprite::fromSvg("scenery", sceneryLayerSvg);
    ASSERT_TRUE(layer);
    // Output 400 x 200: the texture is made at exactly that size, in bands.
    const SpriteTexture texture = renderer->spriteTextures().get(*layer, 400.0f, 200.0f);
    ASSERT_TRUE(texture.bands);
    // Fatal on a mismatch, since the lines below index the bands up to 2.
    ASSERT_EQ(texture.bands->size(), 3u);
    EXPECT_EQ((*texture.bands)[0].kind, RowBand::Kind::clear);
    // The SVG is 200 units high and the texture 200 rows, so its rows map one to one: 0 to 79 are
    // clear, 80 to 139 half see-through and 140 to 199 opaque.
    EXPECT_EQ((*texture.bands)[0].rows, 80);
    EXPECT_EQ((*texture.bands)[1].kind, RowBand::Kind::mixed);
    EXPECT_EQ((*texture.bands)[2].kind, RowBand::Kind::opaque);
    EXPECT_EQ((*texture.bands)[2].firstRow, 140);

    // Drawn whole and sliding (the repeating backgrounds): what shows is what a
    // blended copy of the whole picture shows.
    for (const double offset : {0.0, 0.3}) {
        renderer->beginFrame(Color::fromBytes(128, 128, 128));
        renderer->drawSprite(*layer, ScreenRect{0, 0, 1600, 800}, Color::white(), DrawOptions{.offsetU = offset});
        const SurfacePtr p = picture();
        // The columns are both edges and one between. Each row of the layer has one colour
        // throughout, so the expected values hold for either offset.
        for (const int x : {0, 117, 399}) {
            SCOPED_TRACE("offset " + std::to_string(offset) + " x " + std::to_string(x));
            EXPECT_EQ(pixelAt(*p, x, 40), grey) << "the clear sky leaves the background";
            // Half red over grey 128 gives (255 + 128) / 2, about 191, for red and 128 / 2 = 64
            // for the other channels.
            EXPECT_TRUE(near(pixelAt(*p, x, 110), Pixel{191, 64, 64, 255}, 3)) << toString(pixelAt(*p, x, 110));
            EXPECT_EQ(pixelAt(*p, x, 170), blue);
        }
    }
    // A see-through tint blends the opaque rows too.
    renderer->beginFrame(Color::fromBytes(128, 128, 128));
    renderer->drawSprite(*layer, ScreenRect{0, 0, 1600, 800}, Color::white(0.5f));
    const SurfacePtr faded = picture();
    // The opaque blue row is now mixed half and half with grey, giving 64, 64, 191. A plain copy
    // of the row would still show full blue.
    EXPECT_TRUE(near(pixelAt(*faded, 50, 170), Pixel{64, 64, 191, 255}, 3)) << toString(pixelAt(*faded, 50, 170));
}
