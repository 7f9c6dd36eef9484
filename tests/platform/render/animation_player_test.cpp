/*
 * Checks playback of animation controllers over time. Each test gives the player a controller
 * parsed from JSON by the real loader, changes parameters or speed, moves time with advance and
 * then reads the state, frame or scale. Time is in seconds and moves only through advance, so the
 * tests need no clock. Most of them share one small controller that runs, jumps and lands.
 */
#include "platform/render/animation_player.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Vec2;
using platform::render::AnimationController;
using platform::render::AnimationControllerRef;
using platform::render::AnimationPlayer;
using platform::render::parseAnimationController;
using platform::render::Sprite;
using platform::render::SpriteRef;

namespace {

// Sprites named by their path, so a test can tell the frames apart.
SpriteRef namedSprite(std::string_view path) {
    return Sprite::fromSvg(std::string(path),
                           "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                           "height='10'/></svg>");
}

// The name can be changed while the text stays the same, which gives a second controller with the
// same states. If parsing fails, the test is marked as failed but goes on with a null controller.
AnimationControllerRef load(const char* text, const char* name = "Animation/test") {
    auto result = parseAnimationController(name, text, namedSprite);
    EXPECT_TRUE(result.controller) << result.error;
    return result.controller;
}

// One pass of "run" lasts 4 / 10 = 0.4 s and "jump" lasts 2 / 4 = 0.5 s. "land" has a single frame
// and no frame rate. No entry is given, so play starts in the first state, "run".
const char* const runner = R"({
  "version": 1,
  "parameters": {"isJump": false},
  "states": [
    {"name": "run", "frames": ["run0", "run1", "run2", "run3"], "frameRate": 10},
    {"name": "jump", "frames": ["jump0", "jump1"], "frameRate": 4, "loop": false},
    {"name": "land", "frames": ["land0"], "loop": false}
  ],
  "transitions": [
    {"from": "run", "to": "jump", "when": {"isJump": true}},
    {"from": "jump", "to": "land", "when": {"isJump": false}},
    {"from": "land", "to": "run", "atEnd": true}
  ]
})";

// Gives a readable word instead of following a null frame, so a failed comparison prints something
// useful.
std::string frameName(const AnimationPlayer& player) {
    const SpriteRef frame = player.frame();
    return frame ? frame->name() : "(none)";
}

}  // namespace

TEST(AnimationPlayer, WithoutAControllerItShowsNothing) {
    AnimationPlayer player;
    // Advancing without a controller is allowed and must leave the player empty.
    player.advance(1.0f);
    EXPECT_FALSE(player.hasController());
    EXPECT_FALSE(player.frame());
    EXPECT_FALSE(player.scale());
    EXPECT_FALSE(player.setBool("isJump", true));
    EXPECT_FALSE(player.getBool("isJump"));
}

TEST(AnimationPlayer, PlaysFramesAtTheFrameRateAndLoops) {
    AnimationPlayer player;
    player.setController(load(runner));
    EXPECT_EQ(player.stateName(), "run");
    EXPECT_EQ(frameName(player), "run0");
    const char* expected[] = {"run0", "run1", "run2", "run3", "run0", "run1"};
    for (int step = 0; step < 6; ++step) {
        EXPECT_EQ(frameName(player), expected[step]) << "step " << step;
        // A frame lasts exactly 0.1 s. The small extra moves the time past each boundary, so
        // rounding can't leave it just short and still on the previous frame. After four steps it
        // is 0.4004 s, which wraps to the start of "run0".
        player.advance(0.1f + 1e-4f);
    }
    // Hours of play keep the time small (it wraps each pass).
    for (int i = 0; i < 100000; ++i) player.advance(0.37f);
    EXPECT_LT(player.stateTime(), 0.4f + 1e-3f);
}

TEST(AnimationPlayer, BooleanParametersSwitchStates) {
    AnimationPlayer player;
    player.setController(load(runner));
    EXPECT_TRUE(player.setBool("isJump", true));
    EXPECT_EQ(player.getBool("isJump"), true);
    // The jump's first frame lasts 0.25 s, so this short step is enough to switch states without
    // reaching "jump1".
    player.advance(0.01f);
    EXPECT_EQ(player.stateName(), "jump");
    EXPECT_EQ(frameName(player), "jump0");
    // A non-looping state holds its last frame.
    player.advance(5.0f);
    EXPECT_EQ(frameName(player), "jump1");
    EXPECT_TRUE(player.stateFinished());
    player.setBool("isJump", false);
    player.advance(0.01f);
    EXPECT_EQ(player.stateName(), "land");
    // "atEnd": land plays once, then back to the run.
    player.advance(0.01f);
    EXPECT_EQ(player.stateName(), "land") << "a one-frame state of 12 fps lasts 1/12 s";
    player.advance(0.1f);
    // Adds no time but lets the player look at its transitions once more. The test therefore holds
    // whether the change comes in the step that reaches the end of "land" or in the one after it.
    player.advance(0.0f);
    EXPECT_EQ(player.stateName(), "run");
}

TEST(AnimationPlayer, AnUnknownParameterChangesNothing) {
    AnimationPlayer player;
    player.setController(load(runner));
    // The false result is the only sign of a misspelt or undeclared parameter; the player carries
    // on as before.
    EXPECT_FALSE(player.setBool("isFlying", true));
    player.advance(0.01f);
    EXPECT_EQ(player.stateName(), "run");
}

TEST(AnimationPlayer, SpeedScalesPlaybackAndSurvivesControllerChanges) {
    AnimationPlayer player;
    player.setController(load(runner));
    player.setSpeed(0.5f);
    player.advance(0.15f);  // 0.075 s of animation: still the first frame
    EXPECT_EQ(frameName(player), "run0");
    // In total 0.25 s at half speed gives 0.125 s of animation, just past the 0.1 s of the first
    // frame.
    player.advance(0.1f);  // 0.125 s
    EXPECT_EQ(frameName(player), "run1");

    player.setController(load(runner, "Animation/other"));
    // The speed belongs to the player, not to the controller, so it outlives the change while the
    // state and time start again.
    EXPECT_FLOAT_EQ(player.speed(), 0.5f);
    player.setSpeed(0.0f);
    player.advance(10.0f);
    EXPECT_EQ(frameName(player), "run0") << "speed 0 holds the frame";
    // A negative speed is raised to 0, so playback can't run backwards.
    player.setSpeed(-2.0f);
    EXPECT_FLOAT_EQ(player.speed(), 0.0f);
}

TEST(AnimationPlayer, ReloadingTheSameControllerKeepsPlaying) {
    AnimationPlayer player;
    const AnimationControllerRef controller = load(runner);
    player.setController(controller);
    player.setBool("isJump", true);
    player.advance(0.3f);
    ASSERT_EQ(player.stateName(), "jump");
    const float time = player.stateTime();
    // This is the very same controller object, not a second copy parsed from the same text, and
    // setting it again must not reset the state, the time or the parameters.
    player.setController(controller);
    EXPECT_EQ(player.stateName(), "jump");
    EXPECT_FLOAT_EQ(player.stateTime(), time);
    EXPECT_EQ(player.getBool("isJump"), true);
}

TEST(AnimationPlayer, AnotherControllerStartsFreshWithDefaults) {
    AnimationPlayer player;
    player.setController(load(runner));
    player.setBool("isJump", true);
    player.advance(0.3f);
    // The text is the same as before, but it is a separate controller with its own name. That is
    // enough to go back to the first state, time zero and the declared default of "isJump".
    player.setController(load(runner, "Animation/second"));
    EXPECT_EQ(player.stateName(), "run");
    EXPECT_FLOAT_EQ(player.stateTime(), 0.0f);
    EXPECT_EQ(player.getBool("isJump"), false);

    // Setting null is how a controller is taken away; the player is then as empty as a new one.
    player.setController(nullptr);
    EXPECT_FALSE(player.hasController());
    EXPECT_FALSE(player.frame());
}

TEST(AnimationPlayer, AnyStateTransitionsDoNotRestartTheirTarget) {
    AnimationPlayer player;
    player.setController(load(R"({
      "version": 1,
      "parameters": {"isDead": false},
      "states": [
        {"name": "run", "frames": ["run0"]},
        {"name": "dead", "frames": ["dead0", "dead1"], "frameRate": 2}
      ],
      "transitions": [{"from": "*", "to": "dead", "when": {"isDead": true}}]
    })"));
    player.setBool("isDead", true);
    player.advance(0.1f);
    ASSERT_EQ(player.stateName(), "dead");
    // "isDead" stays true, so the transition's condition holds on every advance. At 2 frames per
    // second "dead0" lasts 0.5 s, and 0.6 s is enough to reach "dead1" only if the state isn't
    // entered again.
    player.advance(0.6f);
    EXPECT_EQ(frameName(player), "dead1") << "still playing, not restarted every frame";
}

TEST(AnimationPlayer, ScaleCurvesInterpolate) {
    AnimationPlayer player;
    player.setController(load(R"({
      "version": 1,
      "states": [{"name": "pulse", "loop": true,
                  "scale": [{"time": 0, "scale": [1, 1]}, {"time": 0.5, "scale": [2, 3]}, {"time": 1, "scale": [1, 1]}]}]
    })"));
    // The scale is there as soon as the controller is set, before any time has passed.
    ASSERT_TRUE(player.scale());
    EXPECT_EQ(*player.scale(), (Vec2{1.0f, 1.0f}));
    // Halfway between the keys at 0 and 0.5: x goes from 1 towards 2 and gives 1.5, y goes from 1
    // towards 3 and gives 2.
    player.advance(0.25f);
    EXPECT_NEAR(player.scale()->x, 1.5f, 1e-5f);
    EXPECT_NEAR(player.scale()->y, 2.0f, 1e-5f);
    player.advance(0.25f);
    EXPECT_NEAR(player.scale()->y, 3.0f, 1e-5f);
    // The time would be 0.5 + 0.75 = 1.25 s. The last key, at 1 s, sets the length of the pass, so
    // 0.25 s remains and the values from the first check return.
    player.advance(0.75f);  // wrapped to 0.25
    EXPECT_NEAR(player.scale()->x, 1.5f, 1e-4f);
    EXPECT_FALSE(player.frame()) << "a scale-only state leaves the sprite alone";
}
