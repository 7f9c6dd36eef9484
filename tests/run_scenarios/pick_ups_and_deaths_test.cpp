// Pick-ups and deaths in the real runner: items the lab puts on the player at
// chosen moments of the run clock.

#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// The magnet counts down from whole seconds of the clock: picked up at 12.7 it
// shows "15" until the clock passes 13 and ends when it reaches 27.
TEST(RunMagnet, PickedUpAtTwelvePointSevenEndsAtTwentySeven) {
    RunnerSession game;
    game.labRun("magnet@12.7");
    game.playUntilClock(12.6f);
    EXPECT_FALSE(game.dump().shown("magnetImage"));
    const Dump caught = game.playUntilClock(12.8f);
    EXPECT_TRUE(caught.shown("magnetImage"));
    EXPECT_TRUE(caught.shown("magnetBack"));
    EXPECT_TRUE(caught.shown("playerMagnet"));
    EXPECT_EQ(caught.text("magnetText"), "15");
    EXPECT_EQ(game.playUntilClock(12.98f).text("magnetText"), "15");
    EXPECT_EQ(game.playUntilClock(13.02f).text("magnetText"), "14");
    const Dump last = game.playUntilClock(26.95f);
    EXPECT_EQ(last.text("magnetText"), "01");
    EXPECT_TRUE(last.shown("magnetImage"));
    const Dump over = game.playUntilClock(27.02f);
    EXPECT_FALSE(over.shown("magnetImage"));
    EXPECT_FALSE(over.shown("magnetText"));
    EXPECT_FALSE(over.shown("playerMagnet"));
}

// The magnet's ring is drawn round the runner while its area reaches out ahead,
// where the nuts come from, at every moment of the power-up, on the ground and in
// the air.
TEST(RunMagnet, TheRingSitsOnTheRunnerAndTheAreaAhead) {
    RunnerSession game;
    game.labRun("magnet@1");
    game.playUntilClock(1.2f);
    for (int step = 0; step < 4; ++step) {
        if (step == 2) game.command("tap");
        const Dump now = game.dump();
        SCOPED_TRACE(step);
        ASSERT_TRUE(now.shown("magnetField"));
        const auto& runner = now.object("player")["position"];
        const auto& ring = now.object("magnetField")["position"];
        const auto& area = now.object("playerMagnet")["position"];
        EXPECT_EQ(now.object("magnetField").value("sprite", ""), "effects/magnet_field.svg");
        EXPECT_NEAR(ring[0].get<float>(), runner[0].get<float>(), 0.01f);
        EXPECT_NEAR(ring[1].get<float>(), runner[1].get<float>(), 0.01f);
        EXPECT_NEAR(area[0].get<float>() - runner[0].get<float>(), 2.5f, 0.01f);
        game.seconds(0.15);
    }
}

// A bear is lethal only at sorting order 3.
struct BearCase {
    int sortingOrder;
    bool kills;
};

class BearContact : public ::testing::TestWithParam<BearCase> {};

TEST_P(BearContact, KillsOnlyAtSortingOrderThree) {
    RunnerSession game;
    game.labRun("bear:" + std::to_string(GetParam().sortingOrder) + "@2");
    game.playUntilClock(2.0f);
    game.seconds(2.0);  // the bear, then the death beat
    const Dump after = game.dump();
    EXPECT_EQ(after.shown("gameOverPanel"), GetParam().kills);
    EXPECT_EQ(after.shown("topPanel"), !GetParam().kills);
    EXPECT_EQ(after.player("alreadyDead2"), GetParam().kills);
    if (GetParam().kills) {
        EXPECT_EQ(after.object("player").value("sprite", ""), "characters/squirrel/death.svg");
        EXPECT_TRUE(after.shown("dizzyEffect"));
        EXPECT_LT(after.clock(), 2.1f) << "the clock stops at the death";
    } else {
        EXPECT_GT(after.clock(), 2.9f);
        EXPECT_TRUE(after.shown("bear")) << "a harmless bear stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, BearContact, ::testing::Values(BearCase{3, true}, BearCase{0, false}));

// Super power: a lethal bear is knocked away and the run goes on.
TEST(RunSuperPower, ALethalBearIsRemovedAndTheRunGoesOn) {
    RunnerSession game;
    game.labRun("superPower@1 bear@3");
    const Dump after = game.playUntilClock(4.0f);
    EXPECT_FALSE(after.shown("gameOverPanel"));
    EXPECT_FALSE(after.shown("bear"));
    EXPECT_TRUE(after.shown("superImage"));
    EXPECT_TRUE(after.shown("superEffect"));
}

// The rhino ride outside the forest: the button shows the rides left from the
// start, the ride makes the player invulnerable for its 15 s with the
// character on the rhino's back, and the button comes back with one ride less.
TEST(RunRhino, ARideOutsideTheForestCountsItsUsesAndShrugsOffABear) {
    RunnerSession game;
    game.labRun("bear@5", {{"selectedworld", 2}, {"selectedCharacter", 2}, {"rhinoCounter", 2}});
    game.frames(1);
    EXPECT_EQ(game.dump().text("rhinoCounterText"), "2");
    game.seconds(1.0);
    game.click("rhinoButton");
    EXPECT_EQ(game.pref("rhinoCounter"), 1) << "the stored count drops at once";
    game.frames(2);
    const Dump riding = game.dump();
    EXPECT_FALSE(riding.shown("rhinoButton"));
    EXPECT_TRUE(riding.shown("rhinoImage"));
    EXPECT_TRUE(riding.shown("driverImg"));
    EXPECT_EQ(riding.object("driver").value("sprite", ""), "characters/fox/stand.svg");
    EXPECT_EQ(riding.object("player").value("controller", ""), "Animation/rhino");
    EXPECT_EQ(riding.player("alreadyDead"), true);

    game.playUntilClock(6.0f);
    EXPECT_FALSE(game.dump().shown("gameOverPanel")) << "the bear met on the rhino goes";
    const Dump over = game.playUntilClock(16.2f);
    EXPECT_TRUE(over.shown("rhinoButton"));
    EXPECT_EQ(over.text("rhinoCounterText"), "1");
    EXPECT_FALSE(over.shown("driverImg"));
    EXPECT_EQ(over.player("alreadyDead"), false);
}

// A fall into the death zone: results without a continue.
TEST(RunDeathZone, AFallHidesTheContinueButtonForGood) {
    RunnerSession game;
    game.labRun("hole@1", {{"jewelScore", 50}});
    game.playUntilClock(1.0f);
    game.seconds(5.0);
    const Dump results = game.dump();
    EXPECT_TRUE(results.shown("gameOverPanel"));
    EXPECT_EQ(results.player("diedFromDeath"), 1);
    EXPECT_FALSE(results.shown("continueButton"));
    for (const char* shown : {"moreGamesButton", "mainMenuButton", "restartButton"}) EXPECT_TRUE(results.shown(shown)) << shown;
    EXPECT_EQ(game.pref("jewelScore"), 50);
}

}  // namespace
