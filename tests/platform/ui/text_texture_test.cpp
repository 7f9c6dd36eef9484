// A text's texture is made again only when what it shows changes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/text_texture.h"

namespace platform::ui {
namespace {

// Draws through a software renderer into a plain surface, so a test can read the resulting pixels
// straight from memory. Each test starts from the same appearance and changes what it needs.
class TextTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four bytes a pixel, which the pixel loop of the colour test relies on.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // A failed assertion here skips the test body, but GoogleTest still calls TearDown.
        ASSERT_NE(renderer, nullptr);
        appearance.content = "Score 120";
        appearance.style.pixelSize = 24;
    }
    void TearDown() override {
        // The order matters: SDL destroys a renderer's textures along with it, so the text lets go
        // of its texture first, and the surface goes last because the renderer draws into it.
        text.release();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    TextTexture text;
    TextAppearance appearance;
};

TEST_F(TextTextureTest, UnchangedTextIsRenderedOnce) {
    // The total is shared by every TextTexture, so the test compares against its value at the
    // start.
    const std::uint64_t before = TextTexture::totalRenderCount();
    SDL_Texture* first = text.update(renderer, fonts, appearance);
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(text.update(renderer, fonts, appearance), first);
    }
    EXPECT_EQ(text.renderCount(), 1U);
    EXPECT_EQ(TextTexture::totalRenderCount() - before, 1U);
    EXPECT_GT(text.width(), 0);
    EXPECT_GT(text.height(), 0);
}

TEST_F(TextTextureTest, EachChangeOfWhatIsShownRendersOnceMore) {
    text.update(renderer, fonts, appearance);
    // The changes add up on one appearance: after the third, for example, the colour is 255, 0, 0
    // with alpha 128 and the content is still "Score 121".
    const std::vector<std::function<void(TextAppearance&)>> changes{
        [](TextAppearance& a) { a.content = "Score 121"; },
        [](TextAppearance& a) { a.colour = SDL_Color{255, 0, 0, 255}; },
        [](TextAppearance& a) { a.colour.a = 128; },
        [](TextAppearance& a) { a.style.font = "NotoSans-Bold"; },
        [](TextAppearance& a) { a.style.pixelSize = 30; },
        [](TextAppearance& a) { a.style.wrapWidth = 50; },
        [](TextAppearance& a) { a.style.align = HorizontalAlign::right; },
    };
    // One for the rendering before the loop. After the seven changes the count stands at 8.
    std::uint64_t expected = 1;
    for (const auto& change : changes) {
        change(appearance);
        text.update(renderer, fonts, appearance);
        text.update(renderer, fonts, appearance);  // the next frame shows the same
        ++expected;
        EXPECT_EQ(text.renderCount(), expected);
    }
}

TEST_F(TextTextureTest, SizeFollowsTheContentAndEmptyTextHasNoTexture) {
    text.update(renderer, fonts, appearance);
    const int shortWidth = text.width();
    appearance.content = "Score 120 and a much longer line";
    text.update(renderer, fonts, appearance);
    EXPECT_GT(text.width(), shortWidth);
    // No texture is an expected result for empty content, so callers have to cope with a null
    // pointer here.
    appearance.content.clear();
    EXPECT_EQ(text.update(renderer, fonts, appearance), nullptr);
    EXPECT_EQ(text.width(), 0);
}

TEST_F(TextTextureTest, TextureCarriesTheTextColour) {
    appearance.colour = SDL_Color{10, 200, 30, 255};
    SDL_Texture* texture = text.update(renderer, fonts, appearance);
    ASSERT_NE(texture, nullptr);
    // On black, a partly covered edge pixel comes out darker than the text colour, so the greatest
    // green belongs to a fully covered one.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The texture's own size, so the copy is not scaled and no colours are mixed. It must also
    // stay within the 320 by 200 surface, because the loops below do not check.
    const SDL_Rect where{0, 0, text.width(), text.height()};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    // SDL may queue drawing commands. Presenting carries them out before the surface is read.
    SDL_RenderPresent(renderer);
    // The brightest green pixel drawn must be the text colour itself.
    Uint8 bestGreen = 0;
    SDL_Color best{0, 0, 0, 0};
    for (int y = 0; y < where.h; ++y) {
        for (int x = 0; x < where.w; ++x) {
            // Rows are stepped by the pitch in bytes, which may be more than the width times four.
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * 4, sizeof(pixel));
            SDL_Color c{0, 0, 0, 0};
            SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
            if (c.g > bestGreen) {
                bestGreen = c.g;
                best = c;
            }
        }
    }
    EXPECT_EQ(best.g, 200);
    EXPECT_EQ(best.r, 10);
    EXPECT_EQ(best.b, 30);
}

TEST_F(TextTextureTest, ANewRendererGetsAFreshTexture) {
    text.update(renderer, fonts, appearance);
    SDL_Surface* otherSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(otherSurface);
    ASSERT_NE(other, nullptr);
    // An SDL texture works only with the renderer that made it, so the same appearance must be
    // rendered a second time here.
    EXPECT_NE(text.update(other, fonts, appearance), nullptr);
    EXPECT_EQ(text.renderCount(), 2U);
    text.release();  // before its renderer goes
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(otherSurface);
}

}  // namespace
}  // namespace platform::ui
