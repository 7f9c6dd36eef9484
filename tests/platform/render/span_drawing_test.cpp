// The headless renderer copies large pictures into its picture run by run
// (span_map.h); what shows must be what SDL's blit of the whole texture shows.

#include "platform/render/color.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_texture_cache.h"
#include "platform/render/wrapped_texture.h"
#include "render_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using platform::Color;
using platform::render::DrawOptions;
using platform::render::Renderer;
using platform::render::ScreenRect;
using platform::render::Sprite;
using platform::render::SpriteRef;
using platform::render::SpriteTexture;
using platform::render::SurfacePtr;

namespace {

// A scenery layer: clear sky, a round hill with soft edges, a see-through
// haze and a solid foot.
constexpr const char* hillLayerSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="270" viewBox="0 0 480 270">)"
    R"(<circle cx="170" cy="200" r="110" fill="#3c8a2e"/>)"
    R"(<rect x="0" y="120" width="480" height="40" fill="#f0e0ff" fill-opacity="0.35"/>)"
    R"(<path d="M0 230 Q240 190 480 230 L480 270 L0 270 Z" fill="#7a4a20"/></svg>)";

// The defaults mean an unmoved picture in its own colours, so each entry below names only what it
// changes.
struct SpanDrawing {
    std::string name;
    Color tint = Color::white();
    double offsetU = 0.0;
};

// The layer as SDL draws the whole texture (each piece of a repeating picture).
void drawWithSdl(Renderer& renderer, const SpriteTexture& texture, const SpanDrawing& drawing) {
    // The tint goes through channelByte because SDL takes its colour and alpha factors as bytes.
    const std::uint8_t fade = platform::render::channelByte(drawing.tint.a);
    // Blending may be left out only when the texture is opaque and not faded. Otherwise a plain
    // copy would overwrite the background where it should show through.
    SDL_SetTextureBlendMode(texture.texture, texture.opaque && fade == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL keeps these factors on the texture, which is the one from the renderer's cache, so all
    // of them are set on every call and nothing remains from the previous drawing.
    SDL_SetTextureColorMod(texture.texture, platform::render::channelByte(drawing.tint.r),
                           platform::render::channelByte(drawing.tint.g),
                           platform::render::channelByte(drawing.tint.b));
    SDL_SetTextureAlphaMod(texture.texture, fade);
    // The target size equals the texture size, so pixels are copied one to one and no scaling can
    // blur the comparison.
    const platform::render::WrappedDraw wrapped{.textureWidth = texture.width,
                                                .textureHeight = texture.height,
                                                .width = static_cast<float>(texture.width),
                                                .height = static_cast<float>(texture.height),
                                                .offsetU = drawing.offsetU};
    // A slid picture wraps inside the target and has to come from two parts of the texture. At
    // offset 0.37 it moves left by roughly 178 of 480 pixels, and what left on that side returns
    // on the right.
    for (const auto& piece : platform::render::wrappedPieces(wrapped))
        SDL_RenderCopy(renderer.sdl(), texture.texture, &piece.source, &piece.target);
}

}  // namespace

// Draws each variant twice, first through drawSprite and then through drawWithSdl over the same
// background, and compares every pixel exactly. The variants cover the plain copy, sliding,
// tinting, fading and their mixtures, as these may take different ways through the copying code.
TEST(SpanDrawing, ALargeLayerLooksExactlyAsSdlDrawsIt) {
    auto renderer = Renderer::createHeadless(480, 270);
    ASSERT_TRUE(renderer);
    const SpriteRef layer = Sprite::fromSvg("hill layer", hillLayerSvg);
    ASSERT_TRUE(layer);
    const SpanDrawing drawings[] = {
        {.name = "as drawn"},
        {.name = "sliding", .offsetU = 0.37},
        {.name = "cooled by a tint", .tint = Color{0.62f, 0.78f, 1.0f, 1.0f}, .offsetU = 0.81},
        {.name = "another tint", .tint = Color{1.0f, 0.5f, 0.25f, 1.0f}},
        {.name = "half faded", .tint = Color{1.0f, 1.0f, 1.0f, 0.5f}, .offsetU = 0.2},
        {.name = "faded and tinted", .tint = Color{0.3f, 0.9f, 0.6f, 0.8f}},
    };
    for (const SpanDrawing& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        // Three frames: a tint is worked in while copying at first, then baked.
        for (int frame = 0; frame < 3; ++frame) {
            renderer->beginFrame(Color::fromBytes(90, 140, 220));
            // The reference screen is 1920 x 1080 here: the layer fills the picture.
            renderer->drawSprite(*layer, ScreenRect{0, 0, 1920, 1080}, drawing.tint,
                                 DrawOptions{.offsetU = drawing.offsetU});
            const SurfacePtr drawn = renderer->capture();
            ASSERT_TRUE(drawn);

            // Asked for at the size the draw uses: 1920x1080 reference units are 480x270 output
            // pixels.
            const SpriteTexture texture = renderer->spriteTextures().get(*layer, 480.0f, 270.0f);
            // Without spans both pictures could come from the same SDL copy, and their agreement
            // would prove nothing.
            ASSERT_TRUE(texture.spans) << "a picture this large is copied run by run";
            renderer->beginFrame(Color::fromBytes(90, 140, 220));
            // The calls in drawWithSdl go straight to SDL, past the renderer. Painting the
            // background as a rectangle puts it in place before them, whatever beginFrame does
            // about clearing.
            renderer->fillRect(ScreenRect{0, 0, 1920, 1080}, Color::fromBytes(90, 140, 220));
            drawWithSdl(*renderer, texture, drawing);
            const SurfacePtr expected = renderer->capture();
            ASSERT_TRUE(expected);
            renderer->endFrame();

            int wrong = 0;
            for (int y = 0; y < drawn->h; ++y) {
                for (int x = 0; x < drawn->w; ++x) {
                    const render_test::Pixel got = render_test::pixelAt(*drawn, x, y);
                    const render_test::Pixel want = render_test::pixelAt(*expected, x, y);
                    // Relies on short-circuiting: equal pixels are not counted, and differing ones
                    // are all counted but reported only up to the fifth. Seven wrong pixels give
                    // five messages and a count of 7.
                    if (got == want || ++wrong > 5) continue;
                    ADD_FAILURE() << "frame " << frame << " at " << x << "," << y << ": " << render_test::toString(got)
                                  << " instead of " << render_test::toString(want);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Uses one sprite at two sizes, so size alone decides. The limit lies somewhere between 64x36,
// which is 2304 pixels, and 480x270, which is 129600.
TEST(SpanDrawing, OnlyPicturesLargeEnoughAreMapped) {
    auto headless = Renderer::createHeadless(480, 270);
    ASSERT_TRUE(headless);
    const SpriteRef layer = Sprite::fromSvg("hill layer", hillLayerSvg);
    ASSERT_TRUE(layer);
    EXPECT_TRUE(headless->spriteTextures().get(*layer, 480.0f, 270.0f).spans);
    EXPECT_FALSE(headless->spriteTextures().get(*layer, 64.0f, 36.0f).spans) << "below the size worth mapping";
}

// An opaque picture over the whole screen hides the background entirely, but one that is smaller,
// clipped or faded does not. Each case looks at a single pixel to see which of the two shows.
TEST(SpanDrawing, TheBackgroundShowsWhereNoOpaquePictureCoversTheScreen) {
    // An opaque layer: a sky gradient over the whole picture.
    const SpriteRef sky = Sprite::fromSvg(
        "sky",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="270" viewBox="0 0 480 270">)"
        R"(<rect width="480" height="270" fill="#204060"/><rect y="200" width="480" height="70" fill="#c0a080"/>)"
        R"(</svg>)");
    ASSERT_TRUE(sky);
    auto renderer = Renderer::createHeadless(480, 270);
    ASSERT_TRUE(renderer);
    // The same bytes as the beginFrame colour below; the two must be changed together.
    const render_test::Pixel background{90, 140, 220, 255};
    // The colour of the upper rectangle, which fills rows 0 to 199, so the sample at y 10 falls in
    // it.
    const render_test::Pixel skyBlue{0x20, 0x40, 0x60, 255};
    struct Cover {
        std::string name;
        ScreenRect layer;                // reference coordinates (4 per output pixel)
        std::optional<ScreenRect> clip;  // a clip before the layer is drawn
        int x = 0;                       // an output pixel to look at
        int y = 0;
        render_test::Pixel shows;
    };
    // 960 reference units end at output x 240, so x 400 lies outside both the half-width layer and
    // the clip. The faded case repeats the first one's rectangle and pixel, leaving the alpha as
    // the only difference.
    const Cover covers[] = {
        {.name = "the whole screen", .layer = {0, 0, 1920, 1080}, .x = 10, .y = 10, .shows = skyBlue},
        {.name = "a part of it", .layer = {0, 0, 960, 1080}, .x = 400, .y = 10, .shows = background},
        {.name = "clipped to a part",
         .layer = {0, 0, 1920, 1080},
         .clip = ScreenRect{0, 0, 960, 540},
         .x = 400,
         .y = 200,
         .shows = background},
        {.name = "faded out", .layer = {0, 0, 1920, 1080}, .x = 10, .y = 10, .shows = background},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        renderer->beginFrame(Color::fromBytes(90, 140, 220));
        if (cover.clip) renderer->clipTo(*cover.clip);
        // The case's name selects the fade, so renaming that entry would turn it into a second
        // full-cover case.
        const bool fadedOut = cover.name == "faded out";
        renderer->drawSprite(*sky, cover.layer, fadedOut ? Color::white(0.0f) : Color::white());
        // Called in every case, with or without a clip, so that no clip reaches the next one.
        renderer->clearClip();
        const SurfacePtr picture = renderer->capture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(render_test::pixelAt(*picture, cover.x, cover.y), cover.shows)
            << render_test::toString(render_test::pixelAt(*picture, cover.x, cover.y));
        renderer->endFrame();
    }
}
