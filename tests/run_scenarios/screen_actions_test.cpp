// The run's controls as their screen files bind them, through the real
// runner: `dump` shows what each button calls, and `call` runs an operation of
// the scene as that button would, with the same faults refused.

#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// Drives the real runner through lab runs and checks the controls from two sides: the action a
// button reports in a dump, and the effect of running an operation with `call` or a click. Each
// test starts its own session, opens a lab run, advances it, acts, and then reads the result. A
// Dump shows the moment it was taken, so a new one is needed after an action.
TEST(RunScreenActions, TheDumpShowsWhatEachButtonCalls) {
    RunnerSession game;
    game.labRun("");
    game.frames(2);
    const Dump playing = game.dump();
    const std::vector<std::pair<std::string, std::string>> play{
        {"jumpControl", "move_sc.Njump"},
        {"pauseButton", "move_sc.pasueScene"},
        {"rhinoButton", "move_sc.moveRhino"},
        {"slowButton", "move_sc.slowDownTimer"},
    };
    // A button without an action reads as an empty string and fails here under its own name.
    for (const auto& [button, action] : play) EXPECT_EQ(playing.object(button).value("action", ""), action) << button;

    // The second group of buttons is read only once this click has brought up the pause panel.
    game.click("pauseButton");
    const Dump paused = game.dump();
    // The restart of the scene's world: the lab stands for the forest here.
    const std::vector<std::pair<std::string, std::string>> pause{
        {"resumeButton", "move_sc.resumeScene"},
        {"pauseRestartButton", "move_sc.restartScene"},
        {"pauseHomeButton", "move_sc.backToMain"},
        {"rateButton", "move_sc.OnClickRateUs"},
    };
    for (const auto& [button, action] : pause) EXPECT_EQ(paused.object(button).value("action", ""), action) << button;
    // Both screen files loaded and bound without a fault.
    EXPECT_EQ(game.log().find("screens:"), std::string::npos) << game.log();
}

TEST(RunScreenActions, CallPausesAndResumesAsThePauseAndResumeButtonsDo) {
    RunnerSession game;
    game.labRun("");
    game.frames(2);
    const auto paused = game.command("call move_sc.pasueScene");
    EXPECT_EQ(paused.value("called", ""), "move_sc.pasueScene");
    // The reply also names the object whose component ran the operation.
    EXPECT_EQ(paused.value("object", ""), "player");
    const Dump stopped = game.dump();
    EXPECT_TRUE(stopped.shown("pausePanel"));
    EXPECT_FALSE(stopped.shown("pauseButton"));
    EXPECT_EQ(stopped.timeScale(), 0.0);

    game.command("call move_sc.resumeScene");
    const Dump going = game.dump();
    EXPECT_FALSE(going.shown("pausePanel"));
    EXPECT_EQ(going.timeScale(), 1.0);
}

TEST(RunScreenActions, CallTakesTheOperationsArgumentAndRefusesWhatNoControlCouldCall) {
    RunnerSession game;
    game.labRun("");
    game.frames(2);
    // A valid argument is accepted first, so the refusals of bonusNuts below come from the
    // argument and not from the operation's name.
    EXPECT_EQ(game.command("call move_sc.bonusNuts 500").value("called", ""), "move_sc.bonusNuts(500)");
    const std::vector<std::pair<std::string, std::string>> refused{
        {"call move_sc.flyAway", "no operation \"flyAway\""},
        {"call mover.pasueScene", "no component \"mover\""},
        {"call move_sc.bonusNuts", "needs an argument"},
        {"call move_sc.bonusNuts many", "whole number"},
        {"call move_sc.pasueScene 1", "takes no argument"},
        {"call pasueScene", "component.operation"},
        {"call", "usage"},
    };
    for (const auto& [line, message] : refused) {
        const auto answer = game.answer(line);
        // Must come before the lookup below, since reading a missing key of a const JSON object is
        // undefined.
        ASSERT_TRUE(answer.contains("error")) << line << " answered " << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find(message), std::string::npos) << line << ": " << answer.dump();
    }
    // The scene goes on after every refusal.
    EXPECT_FALSE(game.dump().shown("pausePanel"));
}

// Follows one price through the results, the offer and the payment: 7 diamonds at the start, 5
// shown at each step, 2 left after buying.
TEST(RunScreenActions, TheContinueOfferShowsThePriceTheRunCharges) {
    RunnerSession game;
    game.labRun("bear@2", {{"jewelScore", 7}});
    game.playUntilClock(2.0f);
    // Gives the results time to come up after the run's clock has reached 2.
    game.seconds(3.0);
    const Dump results = game.dump();
    EXPECT_EQ(results.text("continuePrice"), "5");
    EXPECT_EQ(results.text("resultsRibbonTitle"), "GAME OVER");
    game.click("continueButton");
    const Dump offer = game.dump();
    EXPECT_EQ(offer.text("buyText"), "Go on from here for 5 diamonds");
    EXPECT_EQ(offer.text("buyContinueLabel"), "GO ON  5");
    game.click("buyContinueButton");
    EXPECT_EQ(game.pref("jewelScore"), 2) << "the price shown is the price paid";
}

}  // namespace
