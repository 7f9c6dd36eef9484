/*
 * Works in two passes: the source is first unpacked into a float buffer with the flips already
 * applied, then each output pixel is traced back through the inverse rotation and blended from its
 * four nearest buffer entries. Going backwards from the output means no pixel is left as a hole.
 * The converted copy is read only in the first pass, and the source surface is not written to.
 */
#include "platform/render/rotated_picture.h"

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace platform::render {
namespace {

// Colour channels run from 0 to 255 already multiplied by alpha, while alpha itself runs from 0 to
// 1.
struct Premultiplied {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

}  // namespace

SurfacePtr rotatePicture(SDL_Surface& source, double degrees, bool flipX, bool flipY) {
    // One fixed layout lets the shifts below pick out channels whatever format came in.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(&source, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || argb->w <= 0 || argb->h <= 0) return nullptr;
    const int width = argb->w;
    const int height = argb->h;

    // The picture as premultiplied floats, flipped as asked.
    std::vector<Premultiplied> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = 0;
            std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
            const float a = static_cast<float>((value >> 24u) & 0xFFu) / 255.0f;
            const int tx = flipX ? width - 1 - x : x;
            const int ty = flipY ? height - 1 - y : y;
            pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)] =
                Premultiplied{static_cast<float>((value >> 16u) & 0xFFu) * a,
                              static_cast<float>((value >> 8u) & 0xFFu) * a,
                              static_cast<float>(value & 0xFFu) * a, a};
        }
    }

    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The small subtraction absorbs rounding noise: 100x50 at 90 degrees gives a hair over 50
    // because the cosine is not exactly 0, and ceil would make that 51.
    const int outWidth = static_cast<int>(std::ceil(std::fabs(width * c) + std::fabs(height * s) - 1e-6));
    const int outHeight = static_cast<int>(std::ceil(std::fabs(width * s) + std::fabs(height * c) - 1e-6));
    SurfacePtr result(SDL_CreateRGBSurfaceWithFormat(0, std::max(outWidth, 1), std::max(outHeight, 1), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!result) return nullptr;

    auto sample = [&](int x, int y) -> Premultiplied {
        // Outside counts as clear, so the border fades out smoothly instead of smearing the edge
        // pixels.
        if (x < 0 || y < 0 || x >= width || y >= height) return Premultiplied{};
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    const double centreX = width / 2.0;
    const double centreY = height / 2.0;
    const double outCentreX = result->w / 2.0;
    const double outCentreY = result->h / 2.0;
    for (int y = 0; y < result->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(result->pixels) + static_cast<std::ptrdiff_t>(y) * result->pitch;
        for (int x = 0; x < result->w; ++x) {
            // Back from the turned picture (y down, counter-clockwise on screen) to the source.
            const double dx = x + 0.5 - outCentreX;
            const double dy = y + 0.5 - outCentreY;
            // The halves refer to pixel centres. At 0 degrees and width 4, output column 0 gives
            // dx = -1.5 and sx = -1.5 + 2 - 0.5 = 0, an exact copy.
            const double sx = c * dx - s * dy + centreX - 0.5;
            const double sy = s * dx + c * dy + centreY - 0.5;
            // Floor, not a plain cast, which would round towards zero: sx = -0.25 must give x0 =
            // -1 and fx = 0.75.
            const int x0 = static_cast<int>(std::floor(sx));
            const int y0 = static_cast<int>(std::floor(sy));
            const float fx = static_cast<float>(sx - x0);
            const float fy = static_cast<float>(sy - y0);
            const Premultiplied p00 = sample(x0, y0);
            const Premultiplied p10 = sample(x0 + 1, y0);
            const Premultiplied p01 = sample(x0, y0 + 1);
            const Premultiplied p11 = sample(x0 + 1, y0 + 1);
            auto mix = [fx, fy](float a, float b, float cc, float d) {
                return (a * (1.0f - fx) + b * fx) * (1.0f - fy) + (cc * (1.0f - fx) + d * fx) * fy;
            };
            const float alpha = mix(p00.a, p10.a, p01.a, p11.a);
            std::uint32_t value = 0;
            // Keeps the division by alpha away from zero; anything at or below this rounds to
            // alpha 0 anyway, as 255 / 512 + 0.5 is under 1.
            if (alpha > 1.0f / 512.0f) {
                auto channel = [alpha](float premultiplied) {
                    // Dividing by alpha returns to straight colour. Clamping before adding the
                    // half caps the result at 255, so it can't spill into the neighbouring
                    // channel.
                    return static_cast<std::uint32_t>(std::clamp(premultiplied / alpha, 0.0f, 255.0f) + 0.5f);
                };
                const auto a8 = static_cast<std::uint32_t>(std::clamp(alpha * 255.0f, 0.0f, 255.0f) + 0.5f);
                value = (a8 << 24u) | (channel(mix(p00.r, p10.r, p01.r, p11.r)) << 16u) |
                        (channel(mix(p00.g, p10.g, p01.g, p11.g)) << 8u) | channel(mix(p00.b, p10.b, p01.b, p11.b));
            }
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &value, sizeof value);
        }
    }
    return result;
}

}  // namespace platform::render
