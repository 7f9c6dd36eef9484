// The end of a run: the results counting up, the best distance, the result
// buttons one after another.

#include "run_test_support.h"

namespace run_test {
namespace {

class Results : public RunSceneTest {
protected:
    void SetUp() override { store.setInt("Score", 120); }
};

TEST_F(Results, ThePointTotalCountsUpInAboutASecondThenTheDistance) {
    loadRun();
    frames(300);  // 5 s: 20 m
    dieByBear();
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_FALSE(shown("topPanel"));
    EXPECT_EQ(player().endNo2, 120);
    EXPECT_EQ(player().storedScore, 120);
    EXPECT_EQ(player().endNo3, 20);
    EXPECT_LT(std::stoi(shownText("gameOverScore")), 120);
    playFor(0.5);
    const int halfway = std::stoi(shownText("gameOverScore"));
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 80);
    playFor(0.6);
    EXPECT_EQ(shownText("gameOverScore"), "120");
    EXPECT_TRUE(player().startCountingDistance);
    EXPECT_EQ(stops("countingScore"), 0);
    playFor(1.1);
    EXPECT_EQ(shownText("gameOverDistance"), "20");
    EXPECT_FALSE(player().startCountingDistance);
    EXPECT_EQ(stops("countingScore"), 1);
}

TEST_F(Results, TheResultButtonsAppearOneAfterAnotherEveryFifthOfASecond) {
    store.setInt("Score", 0);
    loadRun();
    dieByBear();  // no points, 0 m: both count-ups end at once
    frames(2);
    EXPECT_EQ(shownText("gameOverDistance"), "0");
    const char* buttons[] = {"continueButton", "moreGamesButton", "mainMenuButton", "restartButton"};
    for (int shownSoFar = 0; shownSoFar <= 4; ++shownSoFar) {
        for (int b = 0; b < 4; ++b) EXPECT_EQ(shown(buttons[b]), b < shownSoFar) << buttons[b] << " at step " << shownSoFar;
        EXPECT_EQ(plays("buttonAppearSound"), shownSoFar);
        playFor(0.2);
    }
}

TEST_F(Results, ARunBeyondTheBestStoresItAtDeathAndStampsTheNewRecordAtTheEnd) {
    store.setInt("bestdistanceCounter", 10);
    loadRun();
    frames(300);
    dieByBear();
    EXPECT_EQ(store.getInt("bestdistanceCounter"), 20);
    EXPECT_EQ(shownText("gameOverBestDistance"), "20");
    EXPECT_TRUE(player().highscorehappened);
    EXPECT_FALSE(shown("highscoreImgObj"));
    playFor(2.3);
    EXPECT_TRUE(shown("highscoreImgObj"));
    EXPECT_EQ(plays("highscoreImgObjstamp"), 1);
    EXPECT_FALSE(player().highscorehappened);
}

TEST_F(Results, AShorterRunKeepsTheBestDistance) {
    store.setInt("bestdistanceCounter", 500);
    loadRun();
    frames(300);
    dieByBear();
    playFor(2.5);
    EXPECT_EQ(store.getInt("bestdistanceCounter"), 500);
    EXPECT_EQ(shownText("gameOverBestDistance"), "500");
    EXPECT_FALSE(shown("highscoreImgObj"));
    EXPECT_EQ(plays("highscoreImgObjstamp"), 0);
}

// The fatal touch stores the run at once, but for the death beat the death
// stays in view with no panel over it.
TEST_F(Results, TheDeathBeatKeepsThePanelAwayForASecondButStoresTheRunAtOnce) {
    store.setInt("bestdistanceCounter", 10);
    loadRun();
    frames(300);  // 20 m
    touch("bear", 3);
    frames(2);
    const int greetings = plays("victorySound");
    EXPECT_EQ(store.getInt("bestdistanceCounter"), 20);
    EXPECT_EQ(player().endNo3, 20);
    EXPECT_FALSE(shown("topPanel"));
    playFor(0.9);
    EXPECT_FALSE(shown("gameOverPanel"));
    EXPECT_TRUE(shown("dizzyEffect"));
    EXPECT_EQ(plays("countingScore"), 0);
    EXPECT_FALSE(player().startCountingScore);
    EXPECT_EQ(plays("victorySound"), greetings) << "the stored record is not greeted again over the dead runner";
    playFor(0.15);
    EXPECT_TRUE(shown("gameOverPanel"));
    EXPECT_EQ(plays("countingScore"), 1);
    EXPECT_TRUE(player().startCountingScore);
}

// A tap during the beat reaches the jump control, no longer covered by the
// panel: it must not move the dead runner.
TEST_F(Results, ATapDuringTheDeathBeatDoesNotJump) {
    loadRun();
    frames(60);
    touch("bear", 3);
    frames(2);
    player().isGrounded = true;
    const int jumps = plays("jumpSound");
    player().Njump();
    EXPECT_EQ(plays("jumpSound"), jumps);
}

TEST_F(Results, TheResultsEndTheRhinoRide) {
    store.setInt("rhinoCounter", 1);
    loadRun();
    frames(30);
    player().moveRhino();
    frames(2);
    touch("deathPoint");
    frames(2);
    EXPECT_EQ(store.getInt("rhino"), 0);
}

}  // namespace
}  // namespace run_test
