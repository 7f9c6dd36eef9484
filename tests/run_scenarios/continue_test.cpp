// The continue after a hazard death, the rewarded video of the continue offer
// and the interstitial of every second counted contact, in the real runner
// with the simulated ad network (every load fills after 1 s, a video lasts 5 s).

#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// Dies by a bear at 2 s of the clock and waits until every result button is up.
void dieAndWaitForTheResults(RunnerSession& game) {
    game.playUntilClock(2.0f);
    game.seconds(3.0);
    ASSERT_TRUE(game.dump().shown("restartButton"));
}

float alphaOf(const Dump& d) {
    const auto& color = d.object("player")["color"];
    return color.is_array() ? color[3].get<float>() : -1.0f;
}

TEST(RunContinue, SevenDiamondsLeaveTwoAndThreeSecondsOfBlinkingInvulnerability) {
    RunnerSession game;
    game.labRun("bear@2 bear@3.5", {{"jewelScore", 7}});
    dieAndWaitForTheResults(game);
    const float clockAtDeath = game.dump().clock();

    game.click("continueButton");
    EXPECT_TRUE(game.dump().shown("continuePanel"));
    game.click("buyContinueButton");
    const Dump continued = game.dump();
    EXPECT_EQ(game.pref("jewelScore"), 2);
    EXPECT_EQ(continued.text("jewelScoreText"), "2");
    EXPECT_FALSE(continued.shown("gameOverPanel"));
    EXPECT_FALSE(continued.shown("continuePanel"));
    EXPECT_TRUE(continued.shown("topPanel"));
    EXPECT_EQ(continued.player("alreadyDead"), true);
    EXPECT_EQ(continued.player("alreadyDead2"), false);
    EXPECT_FLOAT_EQ(alphaOf(continued), 0.5f);
    // Dressed as the runner again (the death had taken the controller away).
    EXPECT_EQ(continued.object("player").value("controller", ""), "Animation/0");

    // Opaque after a quarter second, see-through again after half a second.
    game.seconds(0.3);
    EXPECT_FLOAT_EQ(alphaOf(game.dump()), 1.0f);
    game.seconds(0.25);
    const Dump blinking = game.dump();
    EXPECT_FLOAT_EQ(alphaOf(blinking), 0.5f);
    // The clock went on from where the death stopped it.
    EXPECT_NEAR(blinking.clock(), clockAtDeath + 0.55f, 0.05f);

    // The second bear (at 3.5 s of the clock) finds the player invulnerable.
    game.playUntilClock(4.0f);
    EXPECT_FALSE(game.dump().shown("gameOverPanel"));
    game.seconds(2.6);
    const Dump over = game.dump();
    EXPECT_EQ(over.player("alreadyDead"), false);
    EXPECT_FLOAT_EQ(alphaOf(over), 1.0f);
}

// Three diamonds: the offer asks for a video, shows its loading sign, then
// the video button; a video watched to the end adds exactly 10 diamonds.
TEST(RunContinue, ThreeDiamondsOfferAVideoThatAddsExactlyTen) {
    RunnerSession game;
    game.labRun("bear@2", {{"jewelScore", 3}});
    dieAndWaitForTheResults(game);
    game.click("continueButton");
    game.frames(1);
    const Dump loading = game.dump();
    EXPECT_TRUE(loading.shown("buyDiamondsButtonLoading"));
    EXPECT_FALSE(loading.shown("buyDiamondsButton"));

    // Too few for the continue itself: the sorry text replaces the price.
    game.click("buyContinueButton");
    const Dump sorry = game.dump();
    EXPECT_TRUE(sorry.shown("sorryText"));
    EXPECT_FALSE(sorry.shown("buyText"));
    EXPECT_EQ(game.pref("jewelScore"), 3);

    game.seconds(1.2);
    const Dump loaded = game.dump();
    EXPECT_TRUE(loaded.shown("buyDiamondsButton"));
    EXPECT_FALSE(loaded.shown("buyDiamondsButtonLoading"));

    game.click("buyDiamondsButton");
    game.frames(1);
    EXPECT_EQ(game.command("ad status").value("showing", ""), "rewarded");
    game.command("ad wait");  // the video's end and its close reach the game in this frame
    game.frames(1);           // the run credits the video in the next
    const Dump rewarded = game.dump();
    EXPECT_EQ(game.pref("jewelScore"), 13);
    EXPECT_EQ(rewarded.text("diamondsHeldCount"), "13");
    EXPECT_TRUE(rewarded.shown("buyDiamondsButtonLoading"));
    EXPECT_FALSE(rewarded.shown("buyDiamondsButton"));
    EXPECT_FALSE(rewarded.shown("sorryText"));
    // With 13 diamonds the offer needs no video: neither the button nor its sign.
    game.seconds(1.5);
    const Dump enough = game.dump();
    EXPECT_FALSE(enough.shown("buyDiamondsButtonLoading"));
    EXPECT_FALSE(enough.shown("buyDiamondsButton"));
    EXPECT_EQ(game.pref("jewelScore"), 13) << "one video, ten diamonds";

    // Now the continue goes through.
    game.click("buyContinueButton");
    EXPECT_EQ(game.pref("jewelScore"), 8);
    EXPECT_FALSE(game.dump().shown("gameOverPanel"));
}

// A video closed early earns nothing.
TEST(RunContinue, AVideoClosedEarlyAddsNothing) {
    RunnerSession game;
    game.labRun("bear@2", {{"jewelScore", 1}});
    dieAndWaitForTheResults(game);
    game.click("continueButton");
    game.seconds(1.2);
    game.click("buyDiamondsButton");
    game.seconds(1.0);
    game.command("ad close");
    game.seconds(0.5);
    EXPECT_EQ(game.pref("jewelScore"), 1);
    EXPECT_EQ(game.pref("RewardDone"), 0);
}

// Every second counted contact shows the interstitial. A contact counts when
// the player could be hurt as it began: not while invulnerable after a
// continue.
TEST(RunInterstitial, ShownOnEverySecondCountedContact) {
    RunnerSession game;
    game.labRun("bear@2 bear@3 bear@8", {{"jewelScore", 20}, {"AdCounter", 0}});
    dieAndWaitForTheResults(game);
    EXPECT_EQ(game.pref("AdCounter"), 1);
    EXPECT_TRUE(game.command("ad status")["showing"].is_null());

    game.click("continueButton");
    game.click("buyContinueButton");  // with the counter at 1 this asks for an interstitial
    game.playUntilClock(3.5f);
    EXPECT_EQ(game.pref("AdCounter"), 1) << "the bear met while invulnerable does not count";
    EXPECT_FALSE(game.dump().shown("gameOverPanel"));

    game.playUntilClock(8.0f);
    game.frames(3);
    EXPECT_EQ(game.pref("AdCounter"), 0);
    EXPECT_EQ(game.command("ad status").value("showing", ""), "interstitial");
    game.seconds(1.0);  // the death beat
    EXPECT_TRUE(game.dump().shown("gameOverPanel"));
}

}  // namespace
