// The back key in a run scene, in each of its four cases.

#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "run_test_support.h"

namespace run_test {
namespace {

// Each test starts in a freshly loaded run that has already played 60 frames, then brings the
// scene into one state and presses the key there.
class BackKey : public RunSceneTest {
protected:
    void SetUp() override {
        loadRun();
        frames(60);
    }
    // The frame after the press lets the scene act on the key before a test looks at the result.
    void back() {
        pressKey(platform::input::Key::back);
        frames(1);
    }
};

TEST_F(BackKey, DuringPlayItPausesAndASecondPressResumes) {
    back();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("pausePanel"));
    EXPECT_FALSE(shown("pauseButton"));
    EXPECT_EQ(plays("clickSound"), 1);
    // The key has to work while the time scale is 0, because this press arrives during the pause.
    back();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("pausePanel"));
    EXPECT_TRUE(shown("pauseButton"));
}

TEST_F(BackKey, OnTheResultsItLeavesForTheHubWithTheBestDistanceStored) {
    frames(240);
    dieByBear();
    playFor(2.5);
    // Read before leaving, so the check after the scene change proves that going to the hub
    // neither loses nor alters it.
    const int best = store.getInt("bestdistanceCounter");
    EXPECT_GT(best, 0);
    back();
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "start");
    EXPECT_EQ(store.getInt("bestdistanceCounter"), best);
}

TEST_F(BackKey, WhileTheResultsStillCountItAlsoLeavesForTheHub) {
    store.setInt("Score", 5000);
    dieByBear();
    frames(5);
    // Guards the premise: had the count already finished, this would only repeat the case above.
    ASSERT_TRUE(player().startCountingScore);
    back();
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "start");
}

// Two frames after the hit the results are not up yet. The key brings them early, and the delayed
// end of the beat must then not start them again.
TEST_F(BackKey, DuringTheDeathBeatItBringsTheResultsAtOnceWithoutAPause) {
    touch("bear", 3);
    frames(2);
    ASSERT_FALSE(shown("gameOverPanel"));
    back();
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_FALSE(shown("pausePanel"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
    playFor(1.5);  // the beat's own end comes and goes without a second count-up
    EXPECT_EQ(plays("countingScore"), 1);
}

// Takes two presses to reach the hub: the first closes only the offer, and the second acts on the
// results beneath it.
TEST_F(BackKey, OnTheContinueOfferItClosesTheOfferAndLeavesTheResults) {
    store.setInt("jewelScore", 8);
    dieByBear();
    playFor(2.5);
    player().goToContinue();
    ASSERT_TRUE(shown("continuePanel"));
    back();
    frames(1);
    EXPECT_FALSE(shown("continuePanel"));
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
    back();
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "start");
}

// Pausing after the death leaves two states for the key to answer. Resuming wins, so the scene
// stays instead of changing to the hub.
TEST_F(BackKey, ThePausedRunResumesFirstWhateverElseIsShown) {
    dieByBear();
    player().pasueScene();
    back();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
}

}  // namespace
}  // namespace run_test
