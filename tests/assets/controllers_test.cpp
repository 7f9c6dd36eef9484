// Every animation controller under assets/animation loads with the engine's
// loader, and the ones the run asks for by path play the way the run needs.

#include "art_files.h"
#include "platform/core/log.h"
#include "platform/render/animation_library.h"
#include "platform/render/animation_loader.h"
#include "platform/render/animation_player.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "progress/runner_table.h"

#include <gtest/gtest.h>

#include <string>

using platform::Resources;
using platform::render::AnimationControllerRef;
using platform::render::AnimationLibrary;
using platform::render::AnimationPlayer;
using platform::render::parseAnimationController;
using platform::render::SpriteLibrary;

namespace {

// Loads the game's real controllers and sprites, so these tests check the shipped files as much as
// the loader. The library is built from the resources and the sprites, so both must stay declared
// above it.
class Controllers : public ::testing::Test {
protected:
    Controllers() : resources(art_test::assetsDir()), sprites(art_test::spritesDir()), library(resources, sprites) {
        // Lets the tests ask by the game's path: "Animation/rhino" is looked up as
        // animation/rhino.json below the assets folder.
        resources.mapFolder("Animation/", "animation", ".json");
    }

    // Captures the log while loading so that a failure shows the messages logged for that path.
    // The controller may still be null afterwards, which is why callers assert it before use.
    AnimationControllerRef get(const std::string& path) {
        platform::log::Capture capture;
        AnimationControllerRef controller = library.get(path);
        std::string logged;
        for (const std::string& line : capture.lines()) logged += line + "\n";
        EXPECT_TRUE(controller) << path << ": " << logged;
        return controller;
    }

    Resources resources;
    SpriteLibrary sprites;
    AnimationLibrary library;
};

}  // namespace

TEST_F(Controllers, EveryFileLoadsAndNamesItsMistakeOtherwise) {
    const auto files = art_test::controllerFiles();
    // Without a minimum, an empty or wrong folder would let the loop below pass without checking
    // anything.
    ASSERT_GE(files.size(), 11u);
    for (const auto& file : files) {
        const std::string name = "Animation/" + file.stem().string();
        // Calls the parser directly, not through the library, because its result carries the error
        // text for the failure message.
        const auto result = parseAnimationController(name, art_test::readFile(file),
                                                     [this](std::string_view path) { return sprites.get(path); });
        EXPECT_TRUE(result.controller) << file.filename().string() << ": " << result.error;
    }
}

TEST_F(Controllers, EachRunnerRunsAndJumpsOnIsJump) {
    for (const progress::RunnerEntry& runner : progress::runners) {
        const std::string path(runner.animation);
        SCOPED_TRACE(path);
        const auto controller = get(path);
        ASSERT_TRUE(controller);
        AnimationPlayer player;
        player.setController(controller);
        EXPECT_EQ(player.stateName(), "run");
        ASSERT_TRUE(player.state());
        EXPECT_TRUE(player.state()->loop);
        EXPECT_GE(player.state()->frames.size(), 4u);
        EXPECT_EQ(player.getBool("isJump"), false);

        // The run cycle shows every frame in turn.
        const int first = player.frameIndex();
        // Steps one frame's time plus a millisecond, so rounding cannot leave the player just
        // short of the next frame. At 10 frames a second that is 0.101 s.
        player.advance(1.0f / player.state()->frameRate + 0.001f);
        EXPECT_NE(player.frameIndex(), first);

        ASSERT_TRUE(player.setBool("isJump", true));
        // The parameter is set first and the state read after a short advance; 0.01 s has to be
        // enough for the switch, so the run clip need not play to its end.
        player.advance(0.01f);
        EXPECT_EQ(player.stateName(), "jump");
        EXPECT_FALSE(player.state()->loop);
        // The jump holds its last frame while the runner is in the air.
        player.advance(3.0f);
        EXPECT_EQ(player.stateName(), "jump");
        // The jump does not loop, so after 3 s the index must stay at the last frame, which is 3
        // for a clip of four, and not wrap to 0.
        EXPECT_EQ(player.frameIndex(), static_cast<int>(player.state()->frames.size()) - 1);

        // Landing is driven by the parameter alone: the jump state lasts until "isJump" is
        // cleared, however long ago its clip ended.
        ASSERT_TRUE(player.setBool("isJump", false));
        player.advance(0.01f);
        EXPECT_EQ(player.stateName(), "run");
    }
}

TEST_F(Controllers, TheRunnersWearTheirOwnFrames) {
    for (const progress::RunnerEntry& runner : progress::runners) {
        const std::string path(runner.animation);
        // The slash at the end keeps a folder from matching a longer name that starts the same
        // way, as "fox" would match "fox2/run_0.svg".
        const std::string folder = std::string(runner.spriteFolder) + "/";
        const auto controller = get(path);
        ASSERT_TRUE(controller);
        for (const auto& state : controller->states) {
            // Checks the paths written in every state, so a frame borrowed from another runner is
            // found even in a state the other tests do not play.
            for (const std::string& frame : state.framePaths) {
                EXPECT_TRUE(frame.starts_with(folder)) << path << " state " << state.name << ": " << frame;
            }
        }
    }
}

TEST_F(Controllers, MountsGallopInALoopWhateverTheRunSets) {
    for (const char* path : {"Animation/rhino", "Animation/3", "Animation/4"}) {
        SCOPED_TRACE(path);
        const auto controller = get(path);
        ASSERT_TRUE(controller);
        AnimationPlayer player;
        player.setController(controller);
        ASSERT_TRUE(player.state());
        EXPECT_TRUE(player.state()->loop);
        EXPECT_GE(player.state()->frames.size(), 4u);
        // A jump during the ride sets "isJump" on the rhino's controller: nothing changes.
        const std::string before(player.stateName());
        // The result is not asserted, unlike for the runners, because a mount only has to keep
        // galloping whatever comes of this call.
        player.setBool("isJump", true);
        // Five seconds leave time for a delayed change of state to show, and the loop must still
        // have a frame to draw afterwards.
        player.advance(5.0f);
        EXPECT_EQ(player.stateName(), before);
        EXPECT_TRUE(player.frame());
    }
}

TEST_F(Controllers, TheBonusTextPulsesWithoutTouchingItsPicture) {
    const auto controller = get("Animation/Text");
    ASSERT_TRUE(controller);
    AnimationPlayer player;
    player.setController(controller);
    ASSERT_TRUE(player.state());
    // The state animates scale alone. With no frames the player offers no sprite, so there is
    // nothing to replace the object's own picture with.
    EXPECT_TRUE(player.state()->frames.empty());
    EXPECT_FALSE(player.frame());
    ASSERT_TRUE(player.scale());
    EXPECT_FLOAT_EQ(player.scale()->x, 1.0f);
    player.advance(0.15f);
    ASSERT_TRUE(player.scale());
    EXPECT_GT(player.scale()->x, 1.1f);
    // It comes back to its own size at the end of each pulse.
    player.advance(player.state()->duration() - 0.15f);
    // The two advances add up to one full duration, so the player stands where one pulse ends and
    // the next begins. The tolerance accepts either side of that point.
    ASSERT_TRUE(player.scale());
    EXPECT_NEAR(player.scale()->x, 1.0f, 0.05f);
}

TEST_F(Controllers, PickUpAndHudLoopsPlayTheirFrames) {
    for (const char* path : {"Animation/nut", "Animation/dizzy", "Animation/spinner"}) {
        SCOPED_TRACE(path);
        const auto controller = get(path);
        ASSERT_TRUE(controller);
        AnimationPlayer player;
        player.setController(controller);
        ASSERT_TRUE(player.state());
        EXPECT_TRUE(player.state()->loop);
        const std::size_t frames = player.state()->frames.size();
        // Also guards the arithmetic below: without frames there would be no valid index to mark
        // as seen.
        ASSERT_GE(frames, 3u);
        // A whole pass shows every frame once and starts over.
        std::vector<bool> seen(frames, false);
        const float step = 1.0f / player.state()->frameRate;
        // Starting half a step in keeps each sample away from the frame borders, where rounding
        // could pick the neighbour. With 4 frames at 8 a second the samples fall at 0.0625,
        // 0.1875, 0.3125 and 0.4375 s.
        player.advance(step / 2.0f);  // sample each frame in its middle
        for (std::size_t i = 0; i < frames; ++i) {
            seen[static_cast<std::size_t>(player.frameIndex())] = true;
            player.advance(step);
        }
        // There are as many samples as frames, so every flag can be set only if no frame was
        // skipped or shown twice.
        for (std::size_t i = 0; i < frames; ++i) EXPECT_TRUE(seen[i]) << "frame " << i;
        // The last advance went one step past the final sample, into the middle of the first frame
        // of the next pass.
        EXPECT_EQ(player.frameIndex(), 0);
    }
}
