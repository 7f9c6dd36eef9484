/*
 * Finds the test folders, reads pixels from surfaces and compares a drawn picture with a stored
 * PNG. A comparison converts both pictures to ARGB8888, so that pixelAt can read them alike, and
 * then counts the pixels that are too far off. It makes no test assertion itself: the caller
 * judges the returned Comparison, whose message is filled on failure and also when a reference was
 * written. The environment switch turns a comparison into a rewrite of the reference.
 */
#include "render_test_support.h"

#include "platform/render/renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace render_test {

namespace fs = std::filesystem;
using platform::render::SurfacePtr;

// RUNNER_SOURCE_DIR is fixed when the tests are built, so the paths do not depend on the working
// directory.
fs::path assetsDir() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }
fs::path spritesDir() { return assetsDir() / "sprites"; }
fs::path referenceDir() { return fs::path(RUNNER_SOURCE_DIR) / "tests" / "platform" / "render" / "data"; }

fs::path outputDir() {
    const fs::path dir = fs::path(RUNNER_BINARY_DIR) / "test-output" / "render";
    // Does nothing when the folder exists, and files from earlier runs stay in it. A failure to
    // create it throws.
    fs::create_directories(dir);
    return dir;
}

std::string toString(const Pixel& p) {
    std::ostringstream out;
    // int{} makes the channels print as numbers; a std::uint8_t would go out as a character.
    out << "rgba(" << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ", " << int{p.a} << ")";
    return out.str();
}

Pixel pixelAt(const SDL_Surface& surface, int x, int y) {
    // Outside the picture the result is all zero, alpha included, so it equals none of the opaque
    // test colours.
    if (x < 0 || y < 0 || x >= surface.w || y >= surface.h) return Pixel{};
    // The pitch is the row length in bytes and may be more than 4 * w, so rows must be stepped by
    // it. The cast comes before the product to keep it from overflowing int.
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    std::uint32_t value = 0;
    // Copies exactly four bytes, whatever the surface's format, so the surface must have 32 bits
    // per pixel. memcpy avoids an unaligned or wrongly typed read.
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface.format, &r, &g, &b, &a);
    return Pixel{r, g, b, a};
}

bool near(const Pixel& actual, const Pixel& expected, int tolerance) {
    // The channels are promoted to int before subtracting, so 3 - 10 gives -7 and does not wrap.
    // The tolerance itself still counts as near.
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

bool updatingReferences() {
    const char* update = std::getenv("RUNNER_UPDATE_REFERENCES");
    // Only the exact value "1" switches it on; unset, empty or "true" leave it off. The null check
    // must come first, as a std::string cannot be made from null.
    return update != nullptr && std::string(update) == "1";
}

namespace {

SurfacePtr toArgb(const SDL_Surface& surface) {
    // SDL takes a non-const pointer but builds a new surface here. The result owns that copy and
    // is null if the conversion fails.
    return SurfacePtr(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_ARGB8888, 0));
}

void putPixel(SDL_Surface& surface, int x, int y, Pixel p) {
    // Has no bounds check, unlike pixelAt, so x and y must lie within a 32-bit surface.
    auto* row = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    const std::uint32_t value = SDL_MapRGBA(surface.format, p.r, p.g, p.b, p.a);
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &value, sizeof value);
}

}  // namespace

Comparison compareWithReference(const SDL_Surface& actual, const std::string& name, int channelTolerance,
                                int allowedPixels, const std::string& outputName) {
    // Starts with sizesMatch false, and the early error returns leave it so; zero differing pixels
    // alone therefore do not mean a match.
    Comparison result;
    const fs::path referenceFile = referenceDir() / (name + ".png");
    const SurfacePtr actualArgb = toArgb(actual);
    if (!actualArgb) {
        result.message = "cannot convert the actual picture";
        return result;
    }
    // Comes before the reference is loaded, so a missing or outdated one can be replaced. The
    // result then reads as a match with no differing pixels.
    if (updatingReferences()) {
        platform::render::savePng(actualArgb.get(), referenceFile);
        result.sizesMatch = true;
        result.message = "reference written: " + referenceFile.string();
        return result;
    }

    // A separate output name keeps two comparisons against one reference from overwriting each
    // other's files.
    const std::string written = outputName.empty() ? name : outputName;
    const fs::path actualFile = outputDir() / (written + "-actual.png");
    const fs::path diffFile = outputDir() / (written + "-diff.png");
    SurfacePtr loaded(IMG_Load(referenceFile.string().c_str()));
    if (!loaded) {
        platform::render::savePng(actualArgb.get(), actualFile);
        result.message = "no reference image " + referenceFile.string() + " (actual written to " +
                         actualFile.string() + "; run with RUNNER_UPDATE_REFERENCES=1 to store it)";
        return result;
    }
    const SurfacePtr reference = toArgb(*loaded);
    // The null test comes first, so a reference that could not be converted also ends here and is
    // not dereferenced.
    if (!reference || reference->w != actualArgb->w || reference->h != actualArgb->h) {
        platform::render::savePng(actualArgb.get(), actualFile);
        result.message = "size differs from the reference " + referenceFile.string() + " (actual written to " +
                         actualFile.string() + ")";
        return result;
    }
    result.sizesMatch = true;

    SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, actualArgb->w, actualArgb->h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < actualArgb->h; ++y) {
        for (int x = 0; x < actualArgb->w; ++x) {
            const Pixel a = pixelAt(*actualArgb, x, y);
            const Pixel r = pixelAt(*reference, x, y);
            // The worst channel decides, not the sum: (10, 20, 30, 255) against (10, 26, 28, 255)
            // gives 6, which differs at a tolerance of 5 but not at 6.
            const int difference = std::max({std::abs(a.r - r.r), std::abs(a.g - r.g), std::abs(a.b - r.b),
                                             std::abs(a.a - r.a)});
            result.largestDifference = std::max(result.largestDifference, difference);
            const bool differs = difference > channelTolerance;
            if (differs) ++result.differentPixels;
            // The diff shows the picture faintly, with the differing pixels in red.
            const Pixel faint{static_cast<std::uint8_t>(a.r / 4), static_cast<std::uint8_t>(a.g / 4),
                              static_cast<std::uint8_t>(a.b / 4), 255};
            // Without a diff surface the counting still goes on; only the diff picture is left
            // out.
            if (diff) putPixel(*diff, x, y, differs ? Pixel{255, 0, 0, 255} : faint);
        }
    }
    // Within the allowance no file is written and the message stays empty, though differentPixels
    // may be above zero.
    if (result.differentPixels > allowedPixels) {
        platform::render::savePng(actualArgb.get(), actualFile);
        if (diff) platform::render::savePng(diff.get(), diffFile);
        result.message = std::to_string(result.differentPixels) + " pixels differ from " + referenceFile.string() +
                         " by more than " + std::to_string(channelTolerance) + " (allowed " +
                         std::to_string(allowedPixels) + "); actual: " + actualFile.string() +
                         ", diff: " + diffFile.string();
    }
    return result;
}

}  // namespace render_test

