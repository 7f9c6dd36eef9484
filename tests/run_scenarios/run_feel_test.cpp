// What the run shows over its logic, in the real runner: the first run's hint,
// the pick-ups' sparks and bouncing counters, the slow-down's cool scenery,
// the record's greeting, the results beside the fallen runner, the rhino's
// jump.

#include "run_scenarios/runner_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// The hint's key as the store holds it (run/first_run_hint.h).
constexpr const char* hintLearntKey = "jumpHintLearnt";

int sparksFlying(const Dump& d) { return d.player("sparksFlying").get<int>(); }

// The colour of the first spark in flight (null JSON for none).
const nlohmann::json& sparkColour(const Dump& d) {
    static const nlohmann::json none;
    for (const nlohmann::json& o : d.raw()["objects"])
        if (o.value("name", "").starts_with("spark ")) return o["color"];
    return none;
}

float widthOf(const Dump& d, const char* name) { return d.object(name)["rect"][2].get<float>(); }

// A jump off the ground, then the double jump at its top, then back down.
void jumpTwiceInTheAir(RunnerSession& game) {
    game.command("tap");
    game.frames(12);
    game.command("tap");
    game.seconds(1.5);
}

TEST(FirstRunHint, ShowsUntilLearntAndNeverAgainAfterARestart) {
    test_support::ScratchDir data("runner-hint");
    {
        RunnerSession game({"--data-dir", data.path().string()});
        game.labRun("");
        game.seconds(1.0);
        Dump d = game.dump();
        EXPECT_TRUE(d.shown("jumpHint")) << "a new installation is told to tap";
        EXPECT_FALSE(d.shown("airJumpHint"));
        EXPECT_EQ(d.text("jumpHintText"), "Tap to jump");

        game.command("tap");
        game.frames(10);
        d = game.dump();
        EXPECT_FALSE(d.shown("jumpHint"));
        EXPECT_TRUE(d.shown("airJumpHint")) << "in the air after a first jump: the double jump's chance";
        EXPECT_EQ(d.text("airJumpHintText"), "Tap again in the air");
        game.command("tap");
        game.frames(2);
        EXPECT_FALSE(game.dump().shown("airJumpHint")) << "taken";
        game.seconds(1.5);
        EXPECT_TRUE(game.dump().shown("jumpHint")) << "one jump is not yet two";
        EXPECT_EQ(game.pref(hintLearntKey), 0);

        game.command("tap");
        game.seconds(1.5);
        d = game.dump();
        EXPECT_EQ(game.pref(hintLearntKey), 1);
        EXPECT_FALSE(d.shown("jumpHint"));
        EXPECT_FALSE(d.shown("airJumpHint"));
        EXPECT_EQ(d.object("runCanvas").value("hintPhase", ""), "learnt");
    }
    // The game started again on the same data folder, in another world.
    RunnerSession again({"--data-dir", data.path().string()});
    again.command("load mainJungle");
    again.seconds(1.0);
    Dump d = again.dump();
    EXPECT_FALSE(d.shown("jumpHint"));
    jumpTwiceInTheAir(again);
    d = again.dump();
    EXPECT_FALSE(d.shown("jumpHint"));
    EXPECT_FALSE(d.shown("airJumpHint"));
    EXPECT_EQ(again.pref(hintLearntKey), 1);
}

TEST(FirstRunHint, TheBotsJumpsTeachNothing) {
    RunnerSession game;
    game.command("load mainJungle");
    game.command("bot on");
    game.seconds(8.0);
    const Dump d = game.dump();
    ASSERT_GT(game.command("bot").value("taps", 0), 0) << "the bot has jumped";
    EXPECT_EQ(d.object("runCanvas").value("hintPhase", ""), "botPlays");
    EXPECT_FALSE(d.shown("jumpHint"));
    EXPECT_FALSE(d.shown("airJumpHint"));
    EXPECT_EQ(game.pref(hintLearntKey), 0) << "the player has still to learn it";
}

struct PickUpCase {
    const char* item;
    const char* counter;
    const char* quietCounter;
};

class PickUpFeedback : public ::testing::TestWithParam<PickUpCase> {};

TEST_P(PickUpFeedback, SparksAtThePickUpAndItsCounterBounces) {
    const PickUpCase& c = GetParam();
    RunnerSession game;
    game.labRun(std::string(c.item) + "@1");
    const Dump before = game.playUntilClock(0.9f);
    EXPECT_EQ(sparksFlying(before), 0);
    const float restingWidth = widthOf(before, c.counter);
    const float otherWidth = widthOf(before, c.quietCounter);

    game.playUntilClock(1.1f);
    const Dump caught = game.dump();
    EXPECT_EQ(sparksFlying(caught), 6);
    EXPECT_GT(widthOf(caught, c.counter), restingWidth * 1.05f) << "the counter bounces";
    EXPECT_FLOAT_EQ(widthOf(caught, c.quietCounter), otherWidth);

    game.seconds(0.6);
    const Dump after = game.dump();
    EXPECT_EQ(sparksFlying(after), 0) << "the burst is short";
    EXPECT_FLOAT_EQ(widthOf(after, c.counter), restingWidth);
}

INSTANTIATE_TEST_SUITE_P(NutAndJewel, PickUpFeedback,
                         ::testing::Values(PickUpCase{"nut", "pointsCounter", "diamondsCounter"},
                                           PickUpCase{"jewel", "diamondsCounter", "pointsCounter"}));

TEST(PowerUpFeedback, StartAndEndBurstRoundTheRunner) {
    RunnerSession game;
    game.labRun("magnet@1");
    game.playUntilClock(1.1f);
    const Dump started = game.dump();
    EXPECT_EQ(sparksFlying(started), 10);
    game.playUntilClock(15.0f);
    EXPECT_EQ(sparksFlying(game.dump()), 0);
    game.playUntilClock(16.05f);  // the magnet's fifteen seconds are over
    const Dump ended = game.dump();
    EXPECT_FALSE(ended.shown("magnetImage"));
    EXPECT_EQ(sparksFlying(ended), 10);
    ASSERT_TRUE(sparkColour(ended).is_array());
    EXPECT_FLOAT_EQ(sparkColour(ended)[1].get<float>(), 1.0f) << "a white puff";
    EXPECT_LT(sparkColour(started)[1].get<float>(), 0.6f) << "the magnet's red";
}

// The slow-down cools the forest's backgrounds, fading in and out over half a
// second each: never a flash of the whole screen.
TEST(SlowDownLook, TheSceneryCoolsWhileItLasts) {
    RunnerSession game;
    game.command("load mainJungle");
    game.command("bot on");  // alive to the end of the slow-down
    game.frames(30);
    game.command("call move_sc.slowDownTimer");
    std::vector<float> blues;
    for (int i = 0; i < 8; ++i) {
        game.frames(5);
        blues.push_back(game.dump().object("backgroundFar")["color"][0].get<float>());
    }
    for (std::size_t i = 1; i < blues.size(); ++i) EXPECT_LE(blues[i], blues[i - 1]) << "fades in, step " << i;
    EXPECT_GT(blues[0], 0.9f) << "no jump to the tint in the first frames";
    const Dump cool = game.dump();
    EXPECT_TRUE(cool.player("slowPowerOn").get<bool>());
    EXPECT_NEAR(cool.object("backgroundFar")["color"][0].get<float>(), 0.62f, 0.01f);
    EXPECT_NEAR(cool.object("backgroundNear")["color"][0].get<float>(), 0.62f, 0.01f);
    game.seconds(15.0);
    const Dump over = game.dump();
    EXPECT_FALSE(over.player("slowPowerOn").get<bool>());
    EXPECT_FLOAT_EQ(over.object("backgroundFar")["color"][0].get<float>(), 1.0f);
}

// The greeting blinks the distance half see-through for four seconds; its
// glass glows gold in those halves, so it reads as a flash and not greyed out.
TEST(NewRecord, TheGlassGlowsWhileTheDistanceBlinksAndTheResultsSaySo) {
    RunnerSession game;
    game.labRun("bear@8", {{"bestdistanceCounter", 8}});
    const auto glassIsGold = [](const Dump& d) { return d.object("distanceCounter")["color"][2].get<float>() < 0.5f; };
    EXPECT_FALSE(glassIsGold(game.playUntilClock(1.5f)));
    int gold = 0, plain = 0;
    for (int i = 0; i < 16; ++i) {  // 2.4 s of the greeting's 4 s
        game.frames(9);
        const Dump d = game.dump();
        ASSERT_TRUE(d.shown("newRecordTxt") || i < 2);
        (glassIsGold(d) ? gold : plain) += 1;
    }
    EXPECT_GE(gold, 3);
    EXPECT_GE(plain, 3);
    game.playUntilClock(7.5f);
    EXPECT_FALSE(glassIsGold(game.dump())) << "the blinks are over";
    game.seconds(3.0);
    const Dump results = game.dump();
    ASSERT_TRUE(results.shown("gameOverPanel"));
    EXPECT_TRUE(results.shown("highscoreImgObj"));
    EXPECT_EQ(results.text("newRecordBanner"), "NEW RECORD!");
    EXPECT_EQ(results.text("resultsRibbonTitle"), "GAME OVER");
}

TEST(NewRecord, WithoutOneNoBanner) {
    RunnerSession game;
    game.labRun("bear@2", {{"bestdistanceCounter", 500}});
    game.seconds(5.0);
    const Dump results = game.dump();
    ASSERT_TRUE(results.shown("gameOverPanel"));
    EXPECT_FALSE(results.shown("highscoreImgObj"));
    EXPECT_FALSE(results.shown("newRecordBanner"));
}

// The runner lying after the death beat, and the dizzy stars over it, are in
// view beside the results card and its buttons at 4:3, 16:9 and 64:27.
class ResultsBesideTheRunner : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultsBesideTheRunner, NoPartOfThePanelCoversIt) {
    RunnerSession game({"--size", GetParam()});
    game.labRun("bear@2");
    game.seconds(6.0);
    const Dump d = game.dump();
    ASSERT_TRUE(d.shown("restartButton"));
    const float width = d.raw()["screen"]["width"].get<float>();
    constexpr float unitsPerMetre = 108.0f;
    const auto& at = d.object("player")["position"];
    const float x = width / 2.0f + at[0].get<float>() * unitsPerMetre;
    const float y = 540.0f - at[1].get<float>() * unitsPerMetre;  // from the top
    // The lying runner (1.4 m wide) and the stars up to 1.3 m above its middle.
    const float left = x - 0.7f * unitsPerMetre, right = x + 0.7f * unitsPerMetre;
    const float top = y - 1.3f * unitsPerMetre, bottom = y + 0.6f * unitsPerMetre;
    for (const char* part : {"resultsCard", "moreGamesButton", "mainMenuButton", "restartButton", "continueButton"}) {
        SCOPED_TRACE(part);
        const auto& rect = d.object(part)["rect"];
        ASSERT_TRUE(rect.is_array());
        const float l = rect[0].get<float>(), t = rect[1].get<float>();
        const float r = l + rect[2].get<float>(), b = t + rect[3].get<float>();
        EXPECT_TRUE(r <= left || l >= right || b <= top || t >= bottom)
            << "covers the runner: [" << l << ", " << t << ", " << r << ", " << b << "] against [" << left << ", "
            << top << ", " << right << ", " << bottom << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(FourByThreeToSixtyFourToTwentySeven, ResultsBesideTheRunner,
                         ::testing::Values("1024x768", "1920x1080", "2560x1080"));

// On the rhino a jump sets the jump parameter on the rhino's own controller,
// which knows it (and gallops on).
TEST(RhinoRide, AJumpOnTheRhinoWarnsOfNothing) {
    RunnerSession game;
    game.labRun("");
    game.seconds(1.0);
    game.command("call move_sc.moveRhino");
    game.seconds(1.0);
    ASSERT_EQ(game.dump().object("player").value("controller", ""), "Animation/rhino");
    jumpTwiceInTheAir(game);
    EXPECT_EQ(game.dump().object("player").value("controller", ""), "Animation/rhino");
    EXPECT_EQ(game.log().find("has no parameter"), std::string::npos) << game.log();
}

}  // namespace
