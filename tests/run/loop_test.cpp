// The run's frame on a real scene: clock and distance, pause, push-back, the
// new-record greeting.

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "progress/keys.h"
#include "run_test_support.h"

namespace run_test {
namespace {

// Runs the scene frame by frame, at 60 frames to the second, and compares the clock with what
// hangs on it: the distance shown and stored, the countdowns, the push-back and the record
// greeting. The distance grows by 4 m for each second of the clock, and the expected numbers
// follow from that. Store values that shape a run are written before loadRun(). The clock is a
// static member, read through the class and not through the player.
class RunLoop : public RunSceneTest {};

TEST_F(RunLoop, FiftySecondsShowTwoHundredMetresAndTwelveAndAHalfShowFifty) {
    struct Case {
        int frames;
        const char* shown;
    };
    // 750 frames / 60 = 12.5 s, times 4 m = 50; 3000 frames / 60 = 50 s, times 4 m = 200.
    const Case cases[] = {{750, "50"}, {3000, "200"}};
    for (const Case& c : cases) {
        loadRun();
        frames(c.frames);
        EXPECT_EQ(shownText("theText"), c.shown) << c.frames << " frames";
        EXPECT_EQ(store.getInt("distanceCounter"), std::stoi(c.shown));
    }
}

TEST_F(RunLoop, TheDistanceIsStoredUnderTheLiveNamespacesKey) {
    // With "asGuest" at 0 the distance goes to the key ending in 1, and the plain key, which the
    // test above reads, must stay untouched.
    store.setInt("asGuest", 0);
    loadRun();
    frames(750);
    EXPECT_EQ(store.getInt("distanceCounter1"), 50);
    EXPECT_EQ(store.getInt("distanceCounter"), 0);
}

TEST_F(RunLoop, PauseFreezesClockCountdownsPhysicsAndTasks) {
    store.setInt("slowDownCounter", 1);
    loadRun();
    frames(60);
    player().slowDownTimer();
    player().Njump();  // in the air when the pause comes
    frames(10);
    // A blink task waiting for two seconds of game time.
    bool blinked = false;
    // The flag is passed as a parameter and not captured: the lambda is a temporary, and a capture
    // would be gone when the coroutine resumes. The reference stays valid because blinked outlives
    // the wait.
    player().startTask([](bool& done) -> platform::Task {
        co_await platform::wait(2.0);
        done = true;
    }(blinked));

    player().pasueScene();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("pausePanel"));
    EXPECT_FALSE(shown("pauseButton"));
    const float clock = game::move_sc::timer;
    const std::string distance = shownText("theText");
    const std::string slow = shownText("slowText");
    const platform::Vec3 at = object("player").transform().position();
    // Frames still pass during the pause, five seconds' worth, so a two-second wait measured in
    // real time would have ended here.
    frames(300);
    EXPECT_EQ(game::move_sc::timer, clock);
    EXPECT_EQ(shownText("theText"), distance);
    EXPECT_EQ(shownText("slowText"), slow);
    EXPECT_EQ(object("player").transform().position(), at);
    EXPECT_FALSE(blinked);

    player().resumeScene();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("pausePanel"));
    EXPECT_TRUE(shown("pauseButton"));
    playFor(2.1);
    EXPECT_TRUE(blinked);
    EXPECT_GT(game::move_sc::timer, clock + 2.0f);
    EXPECT_NE(object("player").transform().position(), at);
}

TEST_F(RunLoop, WhileDeadTheDistanceKeepsItsLastValue) {
    loadRun();
    frames(300);
    dieByBear();
    const std::string atDeath = shownText("theText");
    const float clock = game::move_sc::timer;
    frames(120);
    EXPECT_EQ(shownText("theText"), atDeath);
    EXPECT_EQ(game::move_sc::timer, clock);
}

TEST_F(RunLoop, APlayerBehindThePushBackLineWalksForwardAtTwoUnitsPerSecond) {
    loadRun();
    frames(30);
    platform::Transform& at = object("player").transform();
    at.setPosition({-3.0f, at.position().y});
    frames(1);
    EXPECT_TRUE(player().thereIsCollision);
    EXPECT_NEAR(at.position().x, -3.0f + 2.0f / 60.0f, 1e-3f);
    // With the frame before, this makes 30 frames or 0.5 s, which at 2 units per second is 1 unit:
    // from -3 to -2.
    frames(29);
    EXPECT_NEAR(at.position().x, -3.0f + 1.0f, 0.02f);
    // From -2 the line at -1.88 is only 0.06 s away, so 0.2 s is ample; the extra frame lets the
    // collision flag fall.
    playFor(0.2);  // back at the line and beyond
    frames(1);
    EXPECT_GE(at.position().x, -1.88f);
    EXPECT_FALSE(player().thereIsCollision);
}

TEST_F(RunLoop, PassingTheBestDistanceGreetsEveryFrameOnTheRecordMetre) {
    store.setInt("bestdistanceCounter", 10);
    loadRun();
    EXPECT_FALSE(shown("newRecordTxt"));
    playUntilClock(2.3f);  // 9.2 m: not yet
    EXPECT_EQ(plays("victorySound"), 0);
    // "10" shows while the clock reads 2.4, 2.5 and 2.6 (from 2.35 s to 2.65 s).
    playUntilClock(2.7f);
    EXPECT_TRUE(shown("newRecordTxt"));
    const int greetings = plays("victorySound");
    // One greeting per frame on the record metre: 0.3 s of frames.
    EXPECT_GE(greetings, 17);
    // 0.3 s at 60 frames per second is 18 greetings, with one frame of tolerance at either end.
    EXPECT_LE(greetings, 19);
    // Each greeting blinks the distance text for four seconds.
    playFor(0.5);
    EXPECT_EQ(text("theText").color(), platform::Color::white(0.5f));
    playFor(0.5);
    EXPECT_EQ(text("theText").color(), platform::Color::white());
    // More than four seconds after the last greeting every blink has ended, so the text must have
    // settled on opaque white.
    playFor(4.0);
    EXPECT_EQ(text("theText").color(), platform::Color::white());
    EXPECT_EQ(plays("victorySound"), greetings);
}

// A best of 0 would match the 0 m shown at the start of a run, so without this rule a first run
// would open with greetings.
TEST_F(RunLoop, ABestDistanceOfZeroIsNeverGreeted) {
    loadRun();
    playFor(3.0);
    EXPECT_EQ(plays("victorySound"), 0);
    EXPECT_FALSE(shown("newRecordTxt"));
}

}  // namespace
}  // namespace run_test
