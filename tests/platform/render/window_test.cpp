// The windowed renderer, on SDL's dummy video driver (no display needed).

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "render_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using platform::Color;
using platform::render::Renderer;
using platform::render::ScreenPoint;
using platform::render::ScreenRect;
using platform::render::TextureSizing;
using render_test::Pixel;
using render_test::pixelAt;

namespace {

// The variable has to be set before SDL starts its video part, which reads it to pick the driver.
// The last argument, 1, replaces a value already set in the environment.
std::unique_ptr<Renderer> dummyWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return Renderer::createWindowed("runner test", width, height, platform::render::WindowOptions{.vsync = false});
}

}  // namespace

TEST(WindowedRenderer, OpensAResizableLandscapeWindow) {
    auto renderer = dummyWindow(960, 540);
    ASSERT_TRUE(renderer) << SDL_GetError();
    ASSERT_NE(renderer->window(), nullptr);
    EXPECT_FALSE(renderer->headless());
    EXPECT_NE(SDL_GetWindowFlags(renderer->window()) & SDL_WINDOW_RESIZABLE, 0u);
    // Begins a frame before asking for the letterbox, so that it is read for the window's present
    // output size.
    renderer->beginFrame(Color::black());
    EXPECT_EQ(renderer->letterbox().outputWidth(), 960);
    EXPECT_EQ(renderer->letterbox().outputHeight(), 540);
    // The dummy driver has no GPU: the software path sizes sprites exactly.
    EXPECT_EQ(renderer->spriteTextures().sizing(), TextureSizing::exact);
}

TEST(WindowedRenderer, TooSmallAWindowIsRaisedToTheMinimum) {
    auto renderer = dummyWindow(10, 10);
    ASSERT_TRUE(renderer);
    int width = 0;
    int height = 0;
    // Asks SDL for the real window size, so the minimum has to reach the window and not just the
    // renderer's own numbers.
    SDL_GetWindowSize(renderer->window(), &width, &height);
    EXPECT_GE(width, 320);
    EXPECT_GE(height, 180);
}

TEST(WindowedRenderer, PointerPositionsAreLetterboxed) {
    auto renderer = dummyWindow(1500, 540);  // wider than the widest screen filled: bars left and right
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Color::black());
    // The height sets the scale: 540 window pixels show 1080 reference units, so one pixel is 2
    // units. With bars of 110 pixels, 1280 of the 1500 columns are filled, or 2560 units, which
    // puts the middle at 1280.
    const ScreenPoint centre = renderer->windowToReference(ScreenPoint{750, 270});
    EXPECT_NEAR(centre.x, 1280.0f, 0.5f);
    EXPECT_NEAR(centre.y, 540.0f, 0.5f);
    const ScreenPoint leftEdge = renderer->windowToReference(ScreenPoint{110, 0});
    EXPECT_NEAR(leftEdge.x, 0.0f, 0.5f);
    // Points on a bar are not clamped to the picture: column 50 is 60 pixels left of the edge,
    // about -120 units.
    EXPECT_LT(renderer->windowToReference(ScreenPoint{50, 100}).x, 0.0f) << "a press on the bar";
}

TEST(WindowedRenderer, ItsPictureCanBeCapturedBeforePresenting) {
    auto renderer = dummyWindow(640, 360);
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Color::fromBytes(0, 0, 255));
    // The rectangle is in reference units. A 640 x 360 window shows three units per pixel, so 960
    // x 1080 covers its left half, columns 0 to 319.
    renderer->fillRect(ScreenRect{0, 0, 960, 1080}, Color::fromBytes(255, 0, 0));
    // The picture must be read before `endFrame`, as SDL does not promise what the back buffer
    // holds once it has been presented.
    const auto picture = renderer->capture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(pixelAt(*picture, 100, 180), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*picture, 500, 180), (Pixel{0, 0, 255, 255}));
    renderer->endFrame();
}
