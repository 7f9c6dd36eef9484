/*
 * Turns a four-coloured square and follows its colours to see where each corner lands. The first
 * tests call rotatePicture on a bare surface and check the size of the result, its clear corners
 * and the order of mirroring and turning. The last one goes through Renderer::drawSprite, to show
 * that turned pictures are kept and reused between frames and still appear the right way round.
 */
#include "platform/render/rotated_picture.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::render::DrawOptions;
using platform::render::Renderer;
using platform::render::rotatePicture;
using platform::render::ScreenRect;
using platform::render::Sprite;
using platform::render::SurfacePtr;
using render_test::near;
using render_test::Pixel;
using render_test::pixelAt;
using namespace render_test::colors;

namespace {

SurfacePtr quadrants(int size) {
    const auto sprite = Sprite::load(render_test::spritesDir() / "engine" / "quadrants.svg");
    // EXPECT rather than ASSERT, since the function returns a value. A failed load gives a null
    // surface, which the callers assert on.
    EXPECT_TRUE(sprite);
    return sprite ? platform::render::rasteriseSvg(sprite->svgText(), size) : nullptr;
}

// Samples the middle of each quadrant, away from blended edges: for a width of 40 these are 10 and
// 30. The width serves for both axes, so the surface must be square.
std::array<Pixel, 4> corners(const SDL_Surface& s) {
    const int a = s.w / 4;
    const int b = s.w * 3 / 4;
    return {pixelAt(s, a, a), pixelAt(s, b, a), pixelAt(s, a, b), pixelAt(s, b, b)};
}

}  // namespace

TEST(RotatePicture, QuarterTurnsMoveTheCornersCounterClockwise) {
    const SurfacePtr picture = quadrants(40);
    ASSERT_TRUE(picture);
    struct Case {
        double degrees;
        bool flipX;
        std::array<Pixel, 4> expected;  // top-left, top-right, bottom-left, bottom-right
    };
    // Unturned, the corners are red, green, blue, yellow. At 90 degrees the top-left takes the old
    // top-right, green, and the top-right takes the old bottom-right, yellow. Turning before
    // mirroring would give yellow, green, blue, red in the last case.
    const Case cases[] = {
        {90.0, false, {green, yellow, red, blue}},
        {180.0, false, {yellow, blue, green, red}},
        {270.0, false, {blue, red, yellow, green}},
        {-90.0, false, {blue, red, yellow, green}},
        {90.0, true, {red, blue, green, yellow}},  // mirrored first, then turned
    };
    for (const Case& c : cases) {
        const SurfacePtr turned = rotatePicture(*picture, c.degrees, c.flipX, false);
        ASSERT_TRUE(turned);
        // A square turned by a quarter needs the same box; a rounding error carried upwards would
        // show here as 41.
        EXPECT_EQ(turned->w, 40) << c.degrees;
        EXPECT_EQ(turned->h, 40) << c.degrees;
        const auto got = corners(*turned);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(got[i], c.expected[i], 4)) << c.degrees << " corner " << i << ": " << toString(got[i]);
        }
    }
}

TEST(RotatePicture, AnEighthTurnGrowsTheBoxAndLeavesItsCornersClear) {
    const SurfacePtr picture = quadrants(40);
    ASSERT_TRUE(picture);
    const SurfacePtr turned = rotatePicture(*picture, 45.0, false, false);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->w, 57);  // 40 * sqrt(2), rounded up
    EXPECT_EQ(turned->h, 57);
    EXPECT_EQ(pixelAt(*turned, 1, 1).a, 0) << "outside the turned square";
    // The centre of the 57 pixel box, which the square covers at any angle.
    EXPECT_EQ(pixelAt(*turned, 28, 28).a, 255);
    // The top corner of the turned square is the old top-right one (green).
    EXPECT_TRUE(near(pixelAt(*turned, 28, 6), green, 8)) << toString(pixelAt(*turned, 28, 6));
}

TEST(TurnedSprites, EachAngleIsMadeOnceAndThenCopied) {
    auto renderer = Renderer::createHeadless(480, 270);
    ASSERT_TRUE(renderer);
    const auto sprite = Sprite::load(render_test::spritesDir() / "engine" / "quadrants.svg");
    ASSERT_TRUE(sprite);
    // A pendulum: the same few angles, again and again.
    for (int frame = 0; frame < 40; ++frame) {
        renderer->beginFrame(Color::black());
        // Runs from -20 to 16 degrees in steps of 4, so 40 frames use ten angles four times each.
        const float angle = static_cast<float>(frame % 10) * 4.0f - 20.0f;
        renderer->drawSprite(*sprite, ScreenRect{800, 300, 400, 400}, Color::white(), DrawOptions{.rotation = angle});
        renderer->endFrame();
    }
    // Counted before the quarter turn below, which is a new angle. Making a picture for every
    // frame would give 40.
    EXPECT_LE(renderer->spriteTextures().rasterCount(), 10u);
    // A turned sprite still shows its picture turned the right way.
    renderer->beginFrame(Color::black());
    renderer->drawSprite(*sprite, ScreenRect{800, 300, 400, 400}, Color::white(), DrawOptions{.rotation = 90.0f});
    const SurfacePtr p = renderer->capture();
    ASSERT_TRUE(p);
    // The sprite covers output (200..300, 75..175), so this is its top-left quadrant and the next
    // sample its bottom-right.
    EXPECT_TRUE(near(pixelAt(*p, 225, 100), green, 8)) << toString(pixelAt(*p, 225, 100));
    EXPECT_TRUE(near(pixelAt(*p, 275, 150), blue, 8)) << toString(pixelAt(*p, 275, 150));
}
