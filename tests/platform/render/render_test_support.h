#pragma once
// Helpers of the render tests: where the engine's test sprites live, reading
// pixels, and comparing a picture with a stored reference image.

#include "platform/render/svg_raster.h"

#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace render_test {

std::filesystem::path assetsDir();
std::filesystem::path spritesDir();
std::filesystem::path referenceDir();
// A fresh folder for what a test writes (under the build tree).
std::filesystem::path outputDir();

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
std::string toString(const Pixel& p);

// The opaque colours the engine's test sprites are drawn in.
namespace colors {
inline constexpr Pixel red{255, 0, 0, 255};
inline constexpr Pixel green{0, 255, 0, 255};
inline constexpr Pixel blue{0, 0, 255, 255};
inline constexpr Pixel yellow{255, 255, 0, 255};
inline constexpr Pixel white{255, 255, 255, 255};
inline constexpr Pixel black{0, 0, 0, 255};
inline constexpr Pixel grey{128, 128, 128, 255};
}  // namespace colors

// The pixel at (x, y) of a 32-bit ARGB surface.
Pixel pixelAt(const SDL_Surface& surface, int x, int y);
// True when every channel is within `tolerance` of the expected colour.
bool near(const Pixel& actual, const Pixel& expected, int tolerance = 8);

// True while the reference images are being rewritten (RUNNER_UPDATE_REFERENCES=1).
bool updatingReferences();

struct Comparison {
    bool sizesMatch = false;
    int differentPixels = 0;  // pixels with a channel off by more than the tolerance
    int largestDifference = 0;
    std::string message;  // what went wrong and where the pictures were written
};

// Compares `actual` with the reference PNG `name` in tests/platform/render/data/.
// A pixel differs when a channel is off by more than `channelTolerance`; the
// pictures match when at most `allowedPixels` differ. On a mismatch the actual
// picture and a diff (differing pixels in red) are written to outputDir().
// With RUNNER_UPDATE_REFERENCES=1 in the environment the reference is (re)written
// from `actual` instead. The written files are named after `outputName` (default:
// the reference's name).
Comparison compareWithReference(const SDL_Surface& actual, const std::string& name, int channelTolerance,
                                int allowedPixels, const std::string& outputName = {});

}  // namespace render_test
