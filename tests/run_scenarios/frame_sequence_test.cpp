// Short PNG sequences of the run's moments, for a reviewer to look at: a nut's
// sparks and its counter's bounce, frame by frame, and the death beat up to the
// results. The frames go to $RUNNER_FRAMES_DIR when it is set (kept), else to
// a scratch folder that goes with the test:
//
//   RUNNER_FRAMES_DIR=/tmp/frames build/asan/tests/test_run_scenarios --gtest_filter='FrameSequence.*'
//
// The test also holds that the frames are drawn and that the sparks change
// the picture from one frame to the next.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/core/scene_registry.h"
#include "platform/render/render_module.h"
#include "run/move_sc.h"
#include "scenes/scene_list.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr double sequenceFrameSeconds = 1.0 / 60.0;

class FrameSequence : public ::testing::Test {
protected:
    FrameSequence()
        : runner_({.frameSeconds = sequenceFrameSeconds,
                   .seed = 5,
                   .assets = fs::path(RUNNER_SOURCE_DIR) / "assets",
                   .picture = game::assembly::PictureSize{1280, 720}}) {
        scenes::registerAll(runner_.engine().scenes());
        if (const char* kept = std::getenv("RUNNER_FRAMES_DIR"); kept != nullptr && *kept != '\0') {
            folder_ = kept;
        } else {
            scratch_.emplace("runner-frames");
            folder_ = scratch_->path();
        }
        fs::create_directories(folder_);
    }

    void labRun(const std::string& course) {
        runner_.store().setInt("justStarted", 1);
        runner_.store().setString("runLabCourse", course);
        runner_.engine().scenes().load("runLab");
        runner_.engine().runFrame();
    }

    void playUntilClock(float clock) {
        for (int i = 0; i < 600 && game::move_sc::timer < clock; ++i) runner_.engine().runFrame();
    }

    // Runs `count` frames, writing every `every`-th one as NAME_NN.png.
    std::vector<fs::path> record(const std::string& name, int count, int every) {
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i) {
            runner_.engine().runFrame();
            if (i % every != 0) continue;
            char number[8];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(files.size()));
            const fs::path file = folder_ / (name + "_" + number + ".png");
            EXPECT_TRUE(runner_.modules().render().saveScreenshot(file)) << file;
            files.push_back(file);
        }
        return files;
    }

    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    game::assembly::RunnerEngine runner_;
    std::optional<test_support::ScratchDir> scratch_;
    fs::path folder_;
};

TEST_F(FrameSequence, ANutsSparksAndTheDeathBeat) {
    labRun("nut@1 bear@2");
    playUntilClock(0.98f);
    // The nut is caught at 1 s: its sparks fly for 0.4 s, the counter bounces for 0.3 s.
    const std::vector<fs::path> pickUp = record("pick_up", 30, 1);
    ASSERT_EQ(pickUp.size(), 30u);
    int changes = 0;
    for (std::size_t i = 1; i < 12; ++i) changes += bytesOf(pickUp[i]) != bytesOf(pickUp[i - 1]) ? 1 : 0;
    EXPECT_GE(changes, 10) << "the sparks move in every frame";

    playUntilClock(1.98f);
    // The bear at 2 s, the one-second beat, the results coming up.
    const std::vector<fs::path> death = record("death_beat", 96, 4);
    ASSERT_EQ(death.size(), 24u);
    for (const fs::path& file : death) EXPECT_GT(fs::file_size(file), 1000u) << file;
    EXPECT_NE(bytesOf(death.front()), bytesOf(death.back()));
}

}  // namespace
