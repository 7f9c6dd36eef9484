// The back key of a run scene, in each of its four cases.

#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// The back key asked for the hub: it is loaded, or, while the game has no hub
// scene yet, the scene registry refused the load of "start" and said so.
::testing::AssertionResult askedForTheHub(RunnerSession& game) {
    const Dump d = game.dump();
    if (d.scene() == "start") return ::testing::AssertionSuccess();
    // The log covers the whole session, so one refused load counts from then on, and a test
    // expecting no request rules it out for everything before the call too.
    if (game.log().find("no scene is named \"start\"") != std::string::npos)
        return ::testing::AssertionSuccess() << "the hub was asked for";
    return ::testing::AssertionFailure() << "still in \"" << d.scene() << "\" and no load of \"start\" was asked";
}

TEST(RunBackKey, DuringPlayPausesAndASecondPressResumes) {
    RunnerSession game;
    game.labRun("");
    game.seconds(1.0);
    // A key press takes effect on a following frame, so a frame runs before the scene is read.
    // Frames still run while the time scale is 0, which lets the second press resume.
    game.key("back");
    game.frames(1);
    const Dump paused = game.dump();
    EXPECT_TRUE(paused.shown("pausePanel"));
    EXPECT_EQ(paused.timeScale(), 0.0);
    game.key("back");
    game.frames(1);
    const Dump resumed = game.dump();
    EXPECT_FALSE(resumed.shown("pausePanel"));
    EXPECT_TRUE(resumed.shown("pauseButton"));
    EXPECT_EQ(resumed.timeScale(), 1.0);
    EXPECT_FALSE(askedForTheHub(game));
}

TEST(RunBackKey, OnTheResultsLeadsToTheHubWithTheBestDistanceStored) {
    RunnerSession game;
    // The bear comes at 5 s, and at 4 m a second that gives the best distance of 20 checked below.
    game.labRun("bear@5");
    game.playUntilClock(5.0f);
    game.seconds(3.0);
    ASSERT_TRUE(game.dump().shown("gameOverPanel"));
    EXPECT_EQ(game.pref("bestdistanceCounter"), 20);
    game.key("back");
    game.frames(2);
    EXPECT_TRUE(askedForTheHub(game));
    EXPECT_FALSE(game.dump().shown("pausePanel"));
}

TEST(RunBackKey, WhileTheResultsStillCountUpAlsoLeadsToTheHub) {
    RunnerSession game;
    // A score of 900 gives the results something to count. Ten frames after the death beat the
    // panel is up but the restart button is not, and the two assertions make sure the key falls in
    // that gap.
    game.labRun("bear@5", {{"Score", 900}});
    game.playUntilClock(5.0f);
    game.seconds(1.0);  // the death beat
    game.frames(10);
    const Dump counting = game.dump();
    ASSERT_TRUE(counting.shown("gameOverPanel"));
    ASSERT_FALSE(counting.shown("restartButton"));
    game.key("back");
    game.frames(2);
    EXPECT_TRUE(askedForTheHub(game));
}

TEST(RunBackKey, OnTheContinueOfferClosesItAndLeavesTheResults) {
    RunnerSession game;
    game.labRun("bear@2", {{"jewelScore", 9}});
    game.playUntilClock(2.0f);
    // Sits through the death beat and the results, so that the continue button is there to click.
    game.seconds(3.0);
    game.click("continueButton");
    ASSERT_TRUE(game.dump().shown("continuePanel"));
    game.key("back");
    game.frames(1);
    const Dump back = game.dump();
    EXPECT_FALSE(back.shown("continuePanel"));
    EXPECT_TRUE(back.shown("gameOverPanel"));
    for (const char* button : {"continueButton", "moreGamesButton", "mainMenuButton", "restartButton"})
        EXPECT_TRUE(back.shown(button)) << button;
    EXPECT_TRUE(back.shown("DiamondImageContinue"));
    // Opening the offer and backing out costs nothing: the 9 diamonds are untouched.
    EXPECT_EQ(game.pref("jewelScore"), 9);
    EXPECT_FALSE(askedForTheHub(game));
}

}  // namespace
