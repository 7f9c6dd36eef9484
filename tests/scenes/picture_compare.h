#pragma once
// Compares a PNG the runner wrote with a stored reference picture within a
// tolerance, and leaves the evidence of a mismatch beside the test's output: the
// actual picture and a diff (differing pixels red over a faint copy).
//
// RUNNER_UPDATE_REFERENCES=1 in the environment stores the actual picture as the
// new reference instead (then look at it before committing it).

#include <filesystem>
#include <string>

namespace scenes_test {

struct PictureComparison {
    bool compared = false;   // both pictures could be read and have one size
    int differentPixels = 0; // pixels with a channel off by more than the tolerance
    int largestDifference = 0;
    std::string message;     // what went wrong, and where the evidence went
};

// `tolerance`: the largest channel difference (0-255) a pixel may have and still
// match; the pictures match when at most `allowedPixels` pixels do not.
PictureComparison comparePictures(const std::filesystem::path& actual, const std::filesystem::path& reference,
                                  int tolerance, int allowedPixels, const std::filesystem::path& evidenceDir);

bool updatingReferences();

// tests/scenes/data/ in the source tree.
std::filesystem::path referenceDir();
// A folder under the build tree for what the tests write.
std::filesystem::path outputDir();

}  // namespace scenes_test
