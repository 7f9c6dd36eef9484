/*
 * Decides whether two image files look alike by counting the pixels whose channels differ beyond a
 * tolerance. Both are first converted to one 32-bit format, then walked row by row, while a diff
 * image is filled in the same pass. Image files are written only when the sizes differ, the
 * reference cannot be loaded or too many pixels differ, or when the environment asks for the
 * reference to be replaced. The caller has to look at both the compared flag and the pixel count,
 * since a mismatch still counts as compared.
 */
#include "picture_compare.h"

#include "platform/render/renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace scenes_test {
namespace {

namespace fs = std::filesystem;
using platform::render::SurfacePtr;

// Null means that either the load or the conversion failed. The fixed format lets the pixel code
// below read each pixel as one Uint32 whatever the file's own format.
SurfacePtr loadArgb(const fs::path& file) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The pitch is in bytes and may include padding, so the offset is added to a byte pointer before
// the cast. Only valid for 32-bit surfaces.
Uint32* pixelRow(const SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface.pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// Takes the largest single channel difference, not the sum, and alpha counts too. For 0xFF102030
// and 0xFF142010 the channels differ by 32, 0, 4 and 0, so the result is 32.
int channelDifference(Uint32 a, Uint32 b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFFu);
        const int cb = static_cast<int>((b >> shift) & 0xFFu);
        largest = std::max(largest, std::abs(ca - cb));
    }
    return largest;
}

}  // namespace

bool updatingReferences() {
    const char* update = std::getenv("RUNNER_UPDATE_REFERENCES");
    return update != nullptr && std::string(update) == "1";
}

fs::path referenceDir() { return fs::path(RUNNER_SOURCE_DIR) / "tests" / "scenes" / "data"; }

fs::path outputDir() {
    const fs::path dir = fs::path(RUNNER_BINARY_DIR) / "test-output" / "scenes";
    fs::create_directories(dir);
    return dir;
}

PictureComparison comparePictures(const fs::path& actual, const fs::path& reference, int tolerance,
                                  int allowedPixels, const fs::path& evidenceDir) {
    PictureComparison result;
    const SurfacePtr shot = loadArgb(actual);
    if (!shot) {
        result.message = "cannot read the picture " + actual.string();
        return result;
    }
    // Checked before the reference is loaded, so a missing or differently sized one can be
    // replaced. The pixel count stays 0, so a caller's limit check passes.
    if (updatingReferences()) {
        platform::render::savePng(shot.get(), reference);
        result.compared = true;
        result.message = "reference written: " + reference.string();
        return result;
    }
    const std::string stem = actual.stem().string();
    const fs::path actualCopy = evidenceDir / (stem + "-actual.png");
    const fs::path diffFile = evidenceDir / (stem + "-diff.png");
    const SurfacePtr expected = loadArgb(reference);
    // The loop below uses one width and height for both surfaces, so unequal sizes must return
    // here, with compared still false and no diff picture.
    if (!expected || expected->w != shot->w || expected->h != shot->h) {
        platform::render::savePng(shot.get(), actualCopy);
        result.message = (expected ? "the size differs from " : "no reference picture ") + reference.string() +
                         " (actual: " + actualCopy.string() + "; RUNNER_UPDATE_REFERENCES=1 stores it)";
        return result;
    }
    result.compared = true;
    SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, shot->w, shot->h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < shot->h; ++y) {
        const Uint32* a = pixelRow(*shot, y);
        const Uint32* b = pixelRow(*expected, y);
        // Without a diff surface the pixels are still counted; only the diff picture is lost.
        Uint32* d = diff ? pixelRow(*diff, y) : nullptr;
        for (int x = 0; x < shot->w; ++x) {
            const int difference = channelDifference(a[x], b[x]);
            result.largestDifference = std::max(result.largestDifference, difference);
            // A difference equal to the tolerance still matches: with 40, a pixel off by 40 passes
            // and one off by 41 counts.
            const bool differs = difference > tolerance;
            if (differs) ++result.differentPixels;
            // Differences in red over a quarter-bright copy of the picture.
            if (d != nullptr) d[x] = differs ? 0xFFFF0000u : 0xFF000000u | ((a[x] >> 2) & 0x003F3F3Fu);
        }
    }
    // Exactly the allowed number is still a match and leaves the message empty.
    if (result.differentPixels > allowedPixels) {
        platform::render::savePng(shot.get(), actualCopy);
        if (diff) platform::render::savePng(diff.get(), diffFile);
        result.message = std::to_string(result.differentPixels) + " pixels differ from " + reference.string() +
                         " by more than " + std::to_string(tolerance) + " (allowed " + std::to_string(allowedPixels) +
                         "); actual: " + actualCopy.string() + ", diff: " + diffFile.string();
    }
    return result;
}

}  // namespace scenes_test
