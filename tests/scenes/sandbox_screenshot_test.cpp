// The sandbox drawn headless by `runner --screenshot`, compared with its stored
// picture: every part of the media layer on one frame (world sprites, repeating
// backdrop, animation, physics, the four scripts, widgets with flags).

#include "picture_compare.h"
#include "sandbox_runner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using scenes_test::ScratchDir;

// A small picture keeps the reference light; the same letterbox scale as any window.
const std::vector<std::string> pictureSize = {"--size", "960x540"};
// A channel may differ by this much (anti-aliasing of an edge), and this many pixels
// (a tenth of a percent) may differ more.
constexpr int channelTolerance = 40;
constexpr int allowedPixels = 520;

// Runs the sandbox for `frames` frames and writes its last frame to `file`.
int screenshot(const ScratchDir& data, int frames, const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    std::vector<std::string> extra = {"--frames", std::to_string(frames), "--screenshot", file.string()};
    extra.insert(extra.end(), pictureSize.begin(), pictureSize.end());
    app_test::ChildProcess runner(scenes_test::sandboxArguments(data.path(), extra),
                                  (scenes_test::outputDir() / "runner-stderr.log").string());
    runner.closeInput();
    return runner.wait();
}

TEST(SandboxScreenshot, MatchesTheStoredPicture) {
    ScratchDir data;
    // 1.5 s: the crate has landed on the plank and rides it; the jewel waits.
    const fs::path file = scenes_test::outputDir() / "sandbox.png";
    ASSERT_EQ(screenshot(data, 90, file), 0);
    ASSERT_TRUE(fs::exists(file)) << "the runner wrote no screenshot";
    const auto result = scenes_test::comparePictures(file, scenes_test::referenceDir() / "sandbox.png",
                                                     channelTolerance, allowedPixels, scenes_test::outputDir());
    ASSERT_TRUE(result.compared) << result.message;
    EXPECT_LE(result.differentPixels, allowedPixels) << result.message;
}

TEST(SandboxScreenshot, AnotherMomentDoesNotPassForTheStoredPicture) {
    // The comparison is only worth something if it fails where the scene differs:
    // a third of a second in, the crate is still in the air and the plank elsewhere.
    if (scenes_test::updatingReferences()) GTEST_SKIP() << "the reference is being rewritten";
    ScratchDir data;
    const fs::path file = scenes_test::outputDir() / "sandbox-early.png";
    ASSERT_EQ(screenshot(data, 20, file), 0);
    const auto result = scenes_test::comparePictures(file, scenes_test::referenceDir() / "sandbox.png",
                                                     channelTolerance, allowedPixels, scenes_test::outputDir());
    ASSERT_TRUE(result.compared) << result.message;
    EXPECT_GT(result.differentPixels, allowedPixels);
    EXPECT_NE(result.message.find("diff:"), std::string::npos) << "a failure names its diff picture";
    EXPECT_TRUE(fs::exists(scenes_test::outputDir() / "sandbox-early-diff.png"));
    EXPECT_TRUE(fs::exists(scenes_test::outputDir() / "sandbox-early-actual.png"));
}

TEST(SandboxScreenshot, AnUnwritableFileIsAFailedRun) {
    ScratchDir data;
    // A folder that is a plain file: nothing can be written under it.
    std::ofstream(data.path() / "taken") << "not a folder";
    const fs::path file = data.path() / "taken" / "shot.png";
    EXPECT_EQ(screenshot(data, 1, file), 1);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
