// Clocks: the 1/3 s cap, the time scale, the game and real clocks, and the
// fixed-step accumulator with its clamp.

#include <gtest/gtest.h>

#include <cmath>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "support/logged_errors.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Engine;
using platform::Scene;
using platform::Time;

namespace {

// The cap comes before the scale. A 2 s frame at scale 0.5 is first cut to 1/3 s and then halved
// to 1/6 s; the other way round it would be 1 s, cut to 1/3 s. A negative frame time counts as
// zero on both deltas.
TEST(TimeTest, FrameTimeIsCappedAtAThirdOfASecondThenScaled) {
    struct Case {
        double real;
        double scale;
        double expectedDelta;
        double expectedUnscaled;
    };
    const Case cases[] = {
        {0.016, 1.0, 0.016, 0.016}, {2.0, 1.0, 1.0 / 3.0, 1.0 / 3.0}, {2.0, 0.5, 1.0 / 6.0, 1.0 / 3.0},
        {0.02, 0.0, 0.0, 0.02},     {0.1, 2.0, 0.2, 0.1},             {-1.0, 1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // A new Time for each row starts its clock at zero, so after one frame the game clock
        // equals that frame's delta.
        Time time;
        time.setTimeScale(c.scale);
        time.beginFrame(c.real);
        EXPECT_NEAR(time.deltaTime(), c.expectedDelta, 1e-6) << c.real << " s at scale " << c.scale;
        EXPECT_NEAR(time.unscaledDeltaTime(), c.expectedUnscaled, 1e-6);
        EXPECT_NEAR(time.timeAsDouble(), c.expectedDelta, 1e-9) << "the game clock follows the scaled time";
    }
}

// The first 60 frames bring both clocks to 1 s. The next 60 run at scale 0, so they add a second
// to the real clock alone, yet they still count as frames.
TEST(TimeTest, GameClockFollowsTheScaleAndRealClockDoesNot) {
    Time time;
    for (int i = 0; i < 60; ++i) time.beginFrame(1.0 / 60.0);
    time.setTimeScale(0.0);
    for (int i = 0; i < 60; ++i) time.beginFrame(1.0 / 60.0);
    EXPECT_NEAR(time.timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(time.realtimeAsDouble(), 2.0, 1e-9);
    EXPECT_EQ(time.frameCount(), 120U);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
}

// 0.5 is set first because it differs from the starting scale of 1: a refusal that reset the scale
// instead of keeping it would show.
TEST(TimeTest, BadTimeScalesAreRefused) {
    const test_support::ExpectLoggedError expect("refused; it stays");
    Time time;
    time.setTimeScale(0.5);
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    time.setTimeScale(-1.0);
    time.setTimeScale(std::nan(""));
    platform::log::setStderrEnabled(true);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.5f);
    // One line for the negative scale and one for NaN, so each refusal logs by itself.
    EXPECT_EQ(capture.lines().size(), 2U);
}

TEST(TimeTest, FixedStepsAccumulateAcrossFrames) {
    Time time;
    // Frames of 1/60 s end at 0.0167, 0.0333, 0.05, 0.0667, 0.0833 and 0.1 s; the
    // steps of 0.02 s fall due at 0.02, 0.04, 0.06, 0.08 and 0.1, one in each frame
    // but the first. The last lands exactly on the frame's end and is not lost.
    int total = 0;
    // Kept per frame because a total of 5 would also come out if the steps bunched up in one
    // frame.
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) {
        time.beginFrame(1.0 / 60.0);
        perFrame.push_back(time.takeFixedSteps());
        total += perFrame.back();
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(total, 5);
}

TEST(TimeTest, NoFixedStepsWhilePaused) {
    Time time;
    time.setTimeScale(0.0);
    for (int i = 0; i < 10; ++i) {
        // Ten frames of 0.1 s hold 50 steps of real time; at scale 0 they must add nothing to the
        // accumulator.
        time.beginFrame(0.1);
        EXPECT_EQ(time.takeFixedSteps(), 0);
    }
    time.setTimeScale(1.0);
    time.beginFrame(0.1);
    EXPECT_EQ(time.takeFixedSteps(), 5) << "nothing piled up during the pause";
}

TEST(TimeTest, ACappedFrameRunsAtMostTheClampOfSteps) {
    Time time;
    time.setTimeScale(3.0);  // a capped frame of 1/3 s is then a whole second: 50 steps
    time.beginFrame(5.0);
    EXPECT_EQ(time.takeFixedSteps(), Time::maxFixedStepsPerFrame);
    // A frame of zero length adds no time, so a step returned here could only be left over from
    // the frame before.
    time.beginFrame(0.0);
    EXPECT_EQ(time.takeFixedSteps(), 0) << "the backlog beyond the clamp is dropped, not carried";
}

// Both callbacks read the same time() object, so the engine has to show the step while fixed
// updates run and the frame's own delta again before the updates.
TEST(TimeTest, DeltaTimeInsideAFixedStepIsTheStep) {
    Engine engine(core_test::headless());
    class Reader : public platform::Component {
    public:
        void fixedUpdate() override { inFixed = time().deltaTime(); }
        void update() override { inUpdate = time().deltaTime(); }
        float inFixed = 0.0f;
        float inUpdate = 0.0f;
    };
    engine.scenes().add("main", [](Scene& s) { s.createObject("r").addComponent<Reader>(); });
    engine.scenes().load("main");
    // 0.05 s holds two whole steps of 0.02 s with 0.01 s left over, so fixedUpdate runs before
    // update and both fields get written.
    engine.runFrame(0.05);
    auto* reader = engine.find("r")->getComponent<Reader>();
    EXPECT_FLOAT_EQ(reader->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(reader->inUpdate, 0.05f);
}

TEST(TimeTest, HeadlessFramesAreFixedAndSettable) {
    Engine engine(core_test::headless());
    engine.runFrame();
    EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 60.0, 1e-7);
    engine.setHeadlessFrameSeconds(0.1);
    engine.runFrame();
    EXPECT_NEAR(engine.time().deltaTime(), 0.1, 1e-7);
    // The real clock is the sum of the two simulated frames, 1/60 s and 0.1 s, not the time the
    // test took to run.
    EXPECT_NEAR(engine.time().realtimeAsDouble(), 0.1 + 1.0 / 60.0, 1e-9);
}

}  // namespace
