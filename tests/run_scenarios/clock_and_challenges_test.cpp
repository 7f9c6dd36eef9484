// The run's clock, distance and challenges as a player sees them, in the real
// runner: the lab's empty course, so nothing but the clock happens.

#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

TEST(RunClock, FiftySecondsShow200AndTwelveAndAHalfShow50) {
    RunnerSession game;
    game.labRun("");
    game.seconds(12.5);
    EXPECT_EQ(game.dump().text("theText"), "50");
    game.seconds(37.5);
    const Dump at50 = game.dump();
    EXPECT_EQ(at50.text("theText"), "200");
    EXPECT_EQ(at50.player("seconds"), "50.0");
    EXPECT_EQ(game.pref("distanceCounter"), 200);
}

// Paused: the clock and distance, a power-up countdown, the player in the air
// and the invulnerability task of a continue all stand still, however long the
// pause lasts; each goes on after the resume.
TEST(RunPause, FreezesClockCountdownsPhysicsAndTasks) {
    RunnerSession game;
    game.labRun("magnet@1 bear@4", {{"jewelScore", 20}});
    game.playUntilClock(2.0f);
    game.key("space");
    game.frames(8);  // rising
    game.key("back");
    game.frames(1);
    const Dump paused = game.dump();
    EXPECT_TRUE(paused.shown("pausePanel"));
    EXPECT_FALSE(paused.shown("pauseButton"));
    EXPECT_EQ(paused.timeScale(), 0.0);
    game.seconds(5.0);
    const Dump later = game.dump();
    EXPECT_EQ(later.clock(), paused.clock());
    EXPECT_EQ(later.text("theText"), paused.text("theText"));
    EXPECT_EQ(later.text("magnetText"), paused.text("magnetText"));
    EXPECT_EQ(later.object("player")["position"], paused.object("player")["position"]);

    game.key("back");  // the second press resumes
    game.frames(10);
    const Dump resumed = game.dump();
    EXPECT_FALSE(resumed.shown("pausePanel"));
    EXPECT_GT(resumed.clock(), paused.clock());
    EXPECT_NE(resumed.object("player")["position"], paused.object("player")["position"]);

    // The bear at 4 s; continue, then pause inside the 3 s of invulnerability.
    game.playUntilClock(4.0f);
    game.frames(3);
    game.seconds(4.0);
    game.click("continueButton");
    game.click("buyContinueButton");
    game.frames(1);
    game.key("back");
    game.frames(1);
    game.seconds(6.0);
    EXPECT_EQ(game.dump().player("alreadyDead"), true) << "the invulnerability's task waits while paused";
    game.key("back");
    game.seconds(3.2);
    EXPECT_EQ(game.dump().player("alreadyDead"), false);
}

// The first challenge of the forest: 500 points at 200 m, counted up in about
// a second, and the forest's digit of the code.
TEST(RunChallenges, TheAwardAt200MetresAddsFiveHundredAtOnceAndCountsUpInASecond) {
    RunnerSession game;
    game.labRun("", {{"selectedworld", 0}, {"Score", 40}});
    game.frames(1);
    const Dump start = game.dump();
    EXPECT_EQ(start.text("bonusText"), "+500");
    EXPECT_EQ(start.text("neededDistance"), "200");
    EXPECT_TRUE(start.shown("bonusImg"));

    game.playUntilClock(49.8f);
    EXPECT_EQ(game.dump().text("ScoreText"), "40");
    // The shown distance reaches 200 at clock 49.9 (199.6 m).
    const Dump awarded = game.playUntilClock(49.9f);
    EXPECT_EQ(awarded.text("theText"), "200");
    EXPECT_EQ(awarded.text("ScoreText"), "540");
    EXPECT_EQ(game.pref("Score"), 540);
    EXPECT_EQ(game.pref("challenge1offline"), 21111);
    EXPECT_EQ(game.pref("challenge1"), 1);
    EXPECT_EQ(awarded.text("bonusText"), "+1000");

    game.seconds(0.85);
    const std::string counting = game.dump().text("winningTxt");
    EXPECT_NE(counting, "+ 500") << "still counting after 0.85 s";
    EXPECT_EQ(counting.rfind("+ ", 0), 0u);
    game.seconds(0.3);
    EXPECT_EQ(game.dump().text("winningTxt"), "+ 500");
    EXPECT_EQ(game.pref("Score"), 540) << "the count-up only shows what was stored";
}

struct WorldDigit {
    int world;
    int code;
};

class ChallengeCodes : public ::testing::TestWithParam<WorldDigit> {};

TEST_P(ChallengeCodes, TheAwardAddsTheWorldsDigit) {
    RunnerSession game;
    game.labRun("", {{"selectedworld", GetParam().world}});
    game.playUntilClock(50.0f);
    EXPECT_EQ(game.pref("challenge1offline"), GetParam().code);
    for (const char* other : {"challenge2offline", "challenge7offline"}) EXPECT_EQ(game.pref(other), 11111);
}

INSTANTIATE_TEST_SUITE_P(ForestAndIce, ChallengeCodes,
                         ::testing::Values(WorldDigit{0, 21111}, WorldDigit{4, 11112}));

// A guest who did challenges 1 and 2 of the cave in earlier runs starts with
// the third: its reward, its milestone and a bar that fills from 0 to 600 m.
TEST(RunChallenges, ACaveRunAfterTheFirstTwoShowsTheThird) {
    RunnerSession game;
    game.labRun("", {{"selectedworld", 2}, {"challenge1offline", 11211}, {"challenge2offline", 11211}});
    game.frames(1);
    const Dump start = game.dump();
    EXPECT_EQ(start.text("bonusText"), "+1500");
    EXPECT_EQ(start.text("neededDistance"), "600");
    EXPECT_TRUE(start.shown("bonusImg"));
    EXPECT_EQ(game.pref("challenge1"), 1);
    EXPECT_EQ(game.pref("challenge2"), 1);
    EXPECT_EQ(game.pref("challenge3"), 0);
    const Dump at120 = game.playUntilClock(30.0f);
    EXPECT_NEAR(at120.object("yourSlider").value("slider", -1.0), 120.0 / 600.0, 0.01);
}

}  // namespace
