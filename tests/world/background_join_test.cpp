// Where a run's background layer meets its next copy no line may show. Each
// world's two layers are drawn the way a run draws them (24 x 10 m on a screen
// 10 m tall, centred, sliding by their texture offset) with the join in the
// middle of the screen, once over magenta and once over green: wherever the two
// pictures differ, the layer lets the screen behind it through.
#include <gtest/gtest.h>

#include <SDL2/SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "progress/world_table.h"

namespace {

using platform::render::DrawOptions;
using platform::render::Renderer;
using platform::render::ScreenRect;
using platform::render::SurfacePtr;

struct JoinScreen {
    int width;
    int height;
};
// 16:9, a tall phone's 19.5:9, 4:3 and the widest, 64:27.
constexpr JoinScreen joinScreens[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {2560, 1080}};

std::uint32_t argbAt(const SDL_Surface& surface, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch + x * 4, sizeof pixel);
    return pixel;
}

// How much of the screen behind shows through at (x, y): the two pictures'
// difference there, summed over the colour channels.
int seeThrough(const SDL_Surface& overMagenta, const SDL_Surface& overGreen, int x, int y) {
    const std::uint32_t a = argbAt(overMagenta, x, y);
    const std::uint32_t b = argbAt(overGreen, x, y);
    int sum = 0;
    for (int shift : {16, 8, 0})
        sum += std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu));
    return sum;
}

SurfacePtr drawLayer(const platform::render::Sprite& layer, const JoinScreen& screen, platform::Color behind) {
    auto renderer = Renderer::createHeadless(screen.width, screen.height);
    if (!renderer) return nullptr;
    renderer->beginFrame(behind);
    const float width = 2.4f * static_cast<float>(screen.height);
    const ScreenRect rect{(static_cast<float>(screen.width) - width) / 2.0f, 0.0f, width,
                          static_cast<float>(screen.height)};
    DrawOptions slid;
    slid.offsetU = 0.5;  // the picture's left edge now follows its right edge at the rectangle's middle
    renderer->drawSpriteOutput(layer, rect, platform::Color::white(), slid);
    return renderer->capture();
}

TEST(BackgroundJoin, NoLineShowsWhereALayerMeetsItsNextCopy) {
    const std::filesystem::path sprites = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets/sprites";
    for (const progress::WorldEntry& world : progress::worlds) {
        for (const char* file : {"bg_far.svg", "bg_near.svg"}) {
            const std::filesystem::path path = sprites / world.artFolder / file;
            const platform::render::SpriteRef layer = platform::render::Sprite::load(path);
            ASSERT_TRUE(layer) << path;
            for (const JoinScreen& screen : joinScreens) {
                const std::string where = path.filename().string() + " of " + std::string(world.name) + " at " +
                                          std::to_string(screen.width) + "x" + std::to_string(screen.height);
                const SurfacePtr magenta = drawLayer(*layer, screen, platform::Color::fromBytes(255, 0, 255));
                const SurfacePtr green = drawLayer(*layer, screen, platform::Color::fromBytes(0, 255, 0));
                ASSERT_TRUE(magenta && green) << where;
                const int join = static_cast<int>(std::lround(screen.width / 2.0));
                // A row shows the line when a column at the join lets more through
                // than the columns a little to either side of it. A line runs down
                // many rows; the antialiased corner of a shape cut by the join
                // marks a row or two.
                int longestLine = 0;
                int line = 0;
                for (int y = 0; y < screen.height; ++y) {
                    const int beside =
                        std::max(seeThrough(*magenta, *green, join - 4, y), seeThrough(*magenta, *green, join + 3, y));
                    bool marked = false;
                    for (int x = join - 2; x <= join + 1; ++x)
                        marked = marked || seeThrough(*magenta, *green, x, y) > beside + 48;
                    line = marked ? line + 1 : 0;
                    longestLine = std::max(longestLine, line);
                }
                EXPECT_LT(longestLine, 6) << where << ": a line of " << longestLine << " rows at the join";
            }
        }
    }
}

}  // namespace
