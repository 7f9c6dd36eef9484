/*
 * Runs the sample controllers frame by frame through the headless engine and checks what the
 * Animator leaves on the object: the sprite's name, the local scale, logged lines or the dump.
 * Tests that look at the sprite call addWalker first, since it also sets the pointer that
 * shownSprite reads. Time moves only through frames(), so an expected walker frame follows from
 * the count: n frames give n/60 s, and at 10 fps the index is floor(n/6) modulo 3.
 */
#include "platform/core/log.h"
#include "platform/render/animator.h"
#include "render_scene_fixture.h"

#include <nlohmann/json.hpp>

using platform::Component;
using platform::GameObject;
using platform::Vec3;
using platform::render::Animator;
using platform::render::SpriteRef;
using platform::render::SpriteRenderer;
using render_test::RenderSceneTest;

namespace {

class AnimatorTest : public RenderSceneTest {
protected:
    // The walker: frames walker_0..2 at 10 fps, "isJump" switches to walker_jump.
    Animator& addWalker(const char* controller = "Animation/sample_walker") {
        // The renderer starts with the red square, so a test can tell an untouched sprite from one
        // the animation has set.
        GameObject& object = scene->createObject("player");
        spriteRenderer = &object.addComponent<SpriteRenderer>(sprites.get("engine/square_red.svg"));
        return object.addComponent<Animator>(controller);
    }
    std::string shownSprite() const {
        // Follows spriteRenderer without a null check, so addWalker must have run. A renderer
        // whose sprite was cleared reads as "(none)".
        const SpriteRef& sprite = spriteRenderer->sprite();
        return sprite ? sprite->name() : "(none)";
    }
    // Frames of 1/60 s, the headless frame time.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame();
    }
    // Set by addWalker and not owned here; the component belongs to the scene's object.
    SpriteRenderer* spriteRenderer = nullptr;
};

// Sets the walker's "isJump" from its update, as the game's controller does.
class Jumper : public Component {
public:
    // Acts once per request: the flag is cleared in the same update, so "isJump" is not forced
    // back to true after a test sets it to false. The object must carry an Animator, as the result
    // of getComponent is used unchecked.
    void update() override {
        if (jumpNow) gameObject().getComponent<Animator>()->setBool("isJump", true);
        jumpNow = false;
    }
    bool jumpNow = false;
};

}  // namespace

TEST_F(AnimatorTest, PlaysTheControllersFramesIntoTheSpriteRenderer) {
    addWalker();
    frames(1);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
    frames(6);  // 7/60 s
    EXPECT_EQ(shownSprite(), "engine/walker_1.svg");
    frames(6);  // 13/60 s
    EXPECT_EQ(shownSprite(), "engine/walker_2.svg");
    frames(6);  // 19/60 s: round again
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
}

TEST_F(AnimatorTest, ABooleanSetDuringTheFrameShowsInThatFrame) {
    Animator& animator = addWalker();
    // Jumper joins the object after the Animator, so the test passes only if the animation is
    // applied after both components' updates. Were it applied in the Animator's own turn, the jump
    // would show one frame late.
    Jumper& jumper = animator.gameObject().addComponent<Jumper>();
    frames(2);
    jumper.jumpNow = true;
    frames(1);
    EXPECT_EQ(shownSprite(), "engine/walker_jump.svg");
    EXPECT_TRUE(animator.getBool("isJump"));
    animator.setBool("isJump", false);
    frames(1);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
}

TEST_F(AnimatorTest, WithoutAControllerTheSpriteStaysAsSet) {
    Animator& animator = addWalker();
    frames(3);
    animator.removeController();
    EXPECT_FALSE(animator.hasController());
    spriteRenderer->setSprite(nullptr);
    spriteRenderer->setSprite(sprites.get("engine/quadrants.svg"));  // the standing sprite
    // Half a second is five frame changes at 10 fps, so an animation still running would have
    // replaced the standing sprite.
    frames(30);
    EXPECT_EQ(shownSprite(), "engine/quadrants.svg");
    // Loading it again brings the animation back.
    animator.setController("Animation/sample_walker");
    frames(1);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
}

TEST_F(AnimatorTest, ReloadingTheSameControllerEveryFrameKeepsItRunning) {
    Animator& animator = addWalker();
    for (int i = 0; i < 13; ++i) {
        // Naming the controller already loaded must not rewind it. With a restart on each call the
        // time would never pass 1/60 s and walker_0 would stay; 13 frames run through give 0.217
        // s, which is walker_2.
        animator.setController("Animation/sample_walker");
        frames(1);
    }
    EXPECT_EQ(shownSprite(), "engine/walker_2.svg");
}

TEST_F(AnimatorTest, SpeedSlowsThePlaybackAndStaysAcrossControllers) {
    Animator& animator = addWalker();
    animator.setSpeed(0.5f);
    frames(7);  // 7/60 s at half speed: 0.058 s of animation
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
    // 13 frames at half speed make 0.108 s, just past the first change at 0.1 s.
    frames(6);
    EXPECT_EQ(shownSprite(), "engine/walker_1.svg");
    // The speed belongs to the animator and not to the controller, so going to another one and
    // back must not reset it to 1.
    animator.setController("Animation/sample_pulse");
    animator.setController("Animation/sample_walker");
    EXPECT_FLOAT_EQ(animator.speed(), 0.5f);
}

TEST_F(AnimatorTest, PausedTimeHoldsTheAnimation) {
    addWalker();
    frames(1);
    engine.time().setTimeScale(0.0);
    // If these 60 frames counted, the time would be 61/60 s and the sprite walker_1.
    frames(60);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
    engine.time().setTimeScale(1.0);
    // One frame before the pause and seven after it make 8/60 s, or 0.133 s, hence walker_1. With
    // the paused second added it would be 1.133 s and walker_2.
    frames(7);
    EXPECT_EQ(shownSprite(), "engine/walker_1.svg");
}

TEST_F(AnimatorTest, AScaleCurvePulsesTheObject) {
    GameObject& text = scene->createObject("winningTxt");
    // The odd z value shows whether the curve leaves that axis alone: the pulse moves x and y to
    // 1.2 while z must stay 7.
    text.transform().setLocalScale(Vec3{1, 1, 7});
    Animator& animator = text.addComponent<Animator>();
    frames(1);
    EXPECT_EQ(text.transform().localScale(), (Vec3{1, 1, 7})) << "no controller: scale untouched";
    animator.setController("Animation/sample_pulse");
    frames(15);  // 0.25 s: the top of the pulse
    EXPECT_NEAR(text.transform().localScale().x, 1.2f, 0.01f);
    EXPECT_NEAR(text.transform().localScale().y, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(text.transform().localScale().z, 7.0f);
    animator.removeController();
    // Taken after the removal and compared exactly, so even a small drift over the next ten frames
    // would fail.
    const Vec3 held = text.transform().localScale();
    frames(10);
    EXPECT_EQ(text.transform().localScale(), held) << "removing the controller leaves the scale as it was";
}

TEST_F(AnimatorTest, AMissingControllerIsNoControllerAndLoggedOnce) {
    platform::log::setStderrEnabled(false);
    // The capture must exist before addWalker, because the failed load is reported while the
    // component is being added or in the calls that follow.
    platform::log::Capture capture;
    Animator& animator = addWalker("Animation/no_such_thing");
    // Asking again for the same missing name must not log a second line.
    animator.setController("Animation/no_such_thing");
    frames(3);
    EXPECT_FALSE(animator.hasController());
    EXPECT_EQ(shownSprite(), "engine/square_red.svg");
    int reports = 0;
    for (const std::string& line : capture.lines())
        if (line.find("no_such_thing") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    platform::log::setStderrEnabled(true);
}

TEST_F(AnimatorTest, UnknownParametersAreIgnoredAndReportedOnce) {
    platform::log::setStderrEnabled(false);
    Animator& animator = addWalker();
    // Opened after addWalker, so the lines counted below come from the parameter calls alone.
    platform::log::Capture capture;
    for (int i = 0; i < 5; ++i) animator.setBool("isFlying", true);
    EXPECT_FALSE(animator.getBool("isFlying"));
    EXPECT_EQ(capture.lines().size(), 1u);
    // Without a controller there is nothing to report.
    animator.removeController();
    animator.setBool("isJump", true);
    // Still the one line from "isFlying": setBool without a controller adds none.
    EXPECT_EQ(capture.lines().size(), 1u);
    platform::log::setStderrEnabled(true);
}

TEST_F(AnimatorTest, HiddenOrDisabledAnimatorsHold) {
    Animator& animator = addWalker();
    frames(1);
    animator.setEnabled(false);
    frames(20);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
    // Enabled again before the object is hidden, so the second half depends on the object's active
    // state alone.
    animator.setEnabled(true);
    animator.gameObject().setActive(false);
    frames(20);
    EXPECT_EQ(shownSprite(), "engine/walker_0.svg");
}

TEST_F(AnimatorTest, TheDumpNamesControllerAndState) {
    Animator& animator = addWalker();
    frames(1);
    nlohmann::json out = nlohmann::json::object();
    animator.describe(out);
    EXPECT_EQ(out["controller"], "Animation/sample_walker");
    EXPECT_EQ(out["state"], "walk");
    animator.removeController();
    // Starts from an empty object so the earlier name cannot linger. Reading an absent key through
    // operator[] also yields null, so the check accepts a null entry or none at all.
    out = nlohmann::json::object();
    animator.describe(out);
    EXPECT_TRUE(out["controller"].is_null());
}
