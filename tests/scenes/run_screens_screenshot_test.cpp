// The run's screens drawn headless by `runner --screenshot` after a script,
// compared with pictures stored when the screens were still built by hand in
// C++: the screen files must draw the same play screen and panels. The results
// and the continue offer were taken again when they moved right of the middle,
// clear of the fallen runner, with the record's banner.

#include "picture_compare.h"
#include "sandbox_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scenes_test::ScratchDir;

// Anti-aliasing of an edge may differ a little; a moved or resized part would
// change thousands of pixels.
constexpr int runChannelTolerance = 40;
constexpr int runAllowedPixels = 900;

struct Shot {
    const char* picture;
    std::vector<std::string> script;
};

// Runs the script in a fresh data folder, offline (no banner can load, so
// the results look the same on every machine), and returns the last frame.
fs::path screenshot(const Shot& shot) {
    ScratchDir data;
    const fs::path script = data.path() / "script.txt";
    {
        std::ofstream out(script);
        for (const std::string& line : shot.script) out << line << "\n";
    }
    const fs::path file = scenes_test::outputDir() / shot.picture;
    std::error_code ignored;
    fs::remove(file, ignored);
    ::setenv("RUNNER_OFFLINE", "1", 1);
    app_test::ChildProcess runner({app_test::runnerPath(), "--headless", "--seed", "1", "--data-dir",
                                   data.path().string(), "--script", script.string(), "--screenshot", file.string()},
                                  (scenes_test::outputDir() / "runner-stderr.log").string());
    runner.closeInput();
    EXPECT_EQ(runner.wait(), 0);
    return file;
}

// A run of the lab with `diamonds`, ended by a bear, the results all up; then `more`.
std::vector<std::string> diedByABear(int diamonds, const std::vector<std::string>& more = {}) {
    std::vector<std::string> lines = {"load main", "pref set justStarted 1", "pref set jewelScore " + std::to_string(diamonds),
                                      "pref sets runLabCourse bear@2", "load runLab", "seconds 6"};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

class RunScreensScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(RunScreensScreenshot, MatchesThePictureOfTheHandBuiltScreen) {
    const Shot& shot = GetParam();
    const fs::path file = screenshot(shot);
    ASSERT_TRUE(fs::exists(file)) << "the runner wrote no screenshot";
    const auto result = scenes_test::comparePictures(file, scenes_test::referenceDir() / shot.picture, runChannelTolerance,
                                                     runAllowedPixels, scenes_test::outputDir());
    ASSERT_TRUE(result.compared) << result.message;
    EXPECT_LE(result.differentPixels, runAllowedPixels) << result.message;
}

TEST(RunScreensScreenshotTolerance, APanelOverTheResultsIsFarBeyondIt) {
    // The comparison is only worth something if a changed screen fails it.
    const auto result = scenes_test::comparePictures(scenes_test::referenceDir() / "run_continue_offer.png",
                                                     scenes_test::referenceDir() / "run_results.png", runChannelTolerance,
                                                     runAllowedPixels, scenes_test::outputDir());
    ASSERT_TRUE(result.compared) << result.message;
    EXPECT_GT(result.differentPixels, 20 * runAllowedPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RunScreensScreenshot,
    ::testing::Values(
        // The forest paused: the play screen's counters, challenge panel and power-up buttons under the pause panel.
        Shot{"run_pause.png", {"load mainJungle", "frames 30", "click pauseButton", "frames 3"}},
        // The results with seven diamonds: the continue button with its price.
        Shot{"run_results.png", diedByABear(7)},
        // The continue offer with three diamonds, after trying to buy: not enough.
        Shot{"run_continue_offer.png",
             diedByABear(3, {"click continueButton", "frames 3", "click buyContinueButton", "frames 3"})}),
    [](const ::testing::TestParamInfo<Shot>& shot) {
        return fs::path(shot.param.picture).stem().string();
    });

}  // namespace
