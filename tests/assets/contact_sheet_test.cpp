// Draws every sprite of the game through the software renderer onto contact
// sheets under the build tree (test-output/assets/contact_sheet_N.png), so the art
// can be looked at as the game rasterises it. The sheets are not compared with
// anything; the test checks that every picture puts visible pixels in its cell.

#include "art_files.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

#include <SDL2/SDL_surface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using platform::Color;
using platform::render::Renderer;
using platform::render::ScreenRect;
using platform::render::Sprite;
using platform::render::SpriteRef;

namespace {

constexpr int columns = 16;
constexpr int rows = 9;
constexpr float cell = 120.0f;  // reference pixels; 16 x 9 cells fill the 1920 x 1080 screen
constexpr float margin = 6.0f;

const Color lightCell = Color::fromBytes(168, 216, 240);
const Color darkCell = Color::fromBytes(150, 200, 228);

struct Placed {
    std::string path;
    ScreenRect cell;
};

// The sprite scaled to fit its cell, aspect kept, centred.
ScreenRect fitted(const Sprite& sprite, const ScreenRect& box) {
    const float room = box.w - 2.0f * margin;
    const float scale = std::min(room / sprite.pixelWidth(), room / sprite.pixelHeight());
    const float w = sprite.pixelWidth() * scale;
    const float h = sprite.pixelHeight() * scale;
    return {box.x + (box.w - w) / 2.0f, box.y + (box.h - h) / 2.0f, w, h};
}

std::uint32_t pixel(const SDL_Surface& surface, int x, int y) {
    std::uint32_t value = 0;
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    std::memcpy(&value, row + x * 4, sizeof value);
    return value;
}

// Pixels of the cell that are neither of the two checker colours.
int drawnPixels(const SDL_Surface& surface, const ScreenRect& box) {
    const std::uint32_t light = SDL_MapRGB(surface.format, 168, 216, 240);
    const std::uint32_t dark = SDL_MapRGB(surface.format, 150, 200, 228);
    const std::uint32_t rgbMask = surface.format->Rmask | surface.format->Gmask | surface.format->Bmask;
    int count = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) {
            const std::uint32_t p = pixel(surface, x, y) & rgbMask;
            if (p != (light & rgbMask) && p != (dark & rgbMask)) ++count;
        }
    }
    return count;
}

}  // namespace

TEST(ContactSheet, EverySpriteDrawsSomethingOnTheSheet) {
    const auto paths = art_test::spritePaths();
    ASSERT_FALSE(paths.empty());
    const std::size_t perSheet = static_cast<std::size_t>(columns * rows);
    std::size_t sheet = 0;
    for (std::size_t start = 0; start < paths.size(); start += perSheet, ++sheet) {
        // Output at the reference size: one output pixel per reference pixel.
        auto renderer = Renderer::createHeadless(1920, 1080);
        ASSERT_TRUE(renderer);
        renderer->beginFrame(lightCell);
        std::vector<Placed> placed;
        for (std::size_t i = start; i < std::min(paths.size(), start + perSheet); ++i) {
            const int index = static_cast<int>(i - start);
            const ScreenRect box{static_cast<float>(index % columns) * cell, static_cast<float>(index / columns) * cell,
                                 cell, cell};
            renderer->fillRect(box, ((index % columns) + (index / columns)) % 2 == 0 ? lightCell : darkCell);
            const SpriteRef sprite = Sprite::load(art_test::spritesDir() / paths[i], paths[i]);
            ASSERT_TRUE(sprite) << paths[i];
            renderer->drawSprite(*sprite, fitted(*sprite, box), Color::white());
            placed.push_back({paths[i], box});
        }
        const auto picture = renderer->capture();
        ASSERT_TRUE(picture);
        const auto file = art_test::outputDir() / ("contact_sheet_" + std::to_string(sheet) + ".png");
        EXPECT_TRUE(renderer->saveScreenshot(file)) << file;
        renderer->endFrame();

        for (const Placed& p : placed) {
            // A sprite that rasterised to nothing (or to a speck) is a broken file
            // even if it parsed: every picture covers a fair part of its cell.
            EXPECT_GT(drawnPixels(*picture, p.cell), static_cast<int>(cell * cell * 0.04f)) << p.path;
        }
    }
    std::cout << "contact sheets: " << art_test::outputDir().string() << "\n";
}
