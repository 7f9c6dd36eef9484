// The main page through the real runner's console: a new installation's
// guest, a signed-in device, the signed-in play chain (news check, record
// refresh, hub) against a real runner-server with and without an announced
// update, the lost connection, the three ways to log out, suggestions and the
// back key.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "run_scenarios/online_rig.h"
#include "support/refusing_port.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::OnlineRig;
using run_scenarios::RunnerSession;
using run_scenarios::framesUntil;
using run_scenarios::timesLogged;

// No arguments and no prefs are given, so the values checked here are the ones the game itself
// writes on its first start.
TEST(MainPage, ANewInstallationStartsOnTheMainPageAsAGuest) {
    RunnerSession game;
    game.frames(2);
    const Dump d = game.dump();
    EXPECT_EQ(d.scene(), "main");
    EXPECT_EQ(d.raw().value("index", -1), 0);
    EXPECT_EQ(game.pref("asGuest"), 1);
    EXPECT_EQ(game.pref("rhinoCounter"), 3);
    EXPECT_EQ(game.pref("slowDownCounter"), 3);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(game.pref("challenge" + std::to_string(n) + "offline"), 11111) << n;
    EXPECT_FALSE(d.shown("logoutbutton"));
    for (const char* panel : {"chooseMode", "createUser", "selectUser", "highScoreBoard", "newPnael", "shopPanel"})
        EXPECT_FALSE(d.shown(panel)) << panel;
    EXPECT_EQ(d.text("ScoreText2"), "0");
    // Nothing was asked of the server: no request is logged at all.
    EXPECT_EQ(timesLogged(game, "----------------"), 0);
}

TEST(MainPage, ASignedInDeviceShowsTheLogoutButtonAndTheAccountsTotals) {
    RunnerSession game;
    game.command("load main");
    // Each total has two keys with different values, so the texts below show which one the page
    // reads: 77 from Score1 and not 5 from Score, 31 from jewelScore1 and not 6 from jewelScore.
    for (const auto& [key, value] : {std::pair{"alreadyLogged", 1}, {"Score", 5}, {"Score1", 77},
                                     {"jewelScore", 6}, {"jewelScore1", 31}})
        game.setPref(key, value);
    game.command("pref sets userNamePref ann k-L-lO-k1");
    // The page is loaded again after the prefs are set, so that it starts up with them; the checks
    // below are on a page that began signed in.
    game.command("load main");
    game.frames(2);
    const Dump d = game.dump();
    EXPECT_EQ(game.pref("asGuest"), 0);
    EXPECT_TRUE(d.shown("logoutbutton"));
    EXPECT_EQ(d.text("ScoreText2"), "77");
    EXPECT_EQ(d.text("diamondText"), "31");
    // Logged out, a stored name is offered for the sign-in with its tokens shown.
    game.setPref("alreadyLogged", 0);
    game.setPref("firstTimeOpen", 1);
    game.click("backToMain");
    const Dump choice = game.dump();
    EXPECT_TRUE(choice.shown("chooseMode"));
    game.click("showtheselect");
    // The stored name holds k-L-lO-k where the player sees #, so "ann k-L-lO-k1" has to appear as
    // "ann #1".
    EXPECT_EQ(game.dump().object("usernameselectTxt")["input"].value("text", ""), "ann #1");
}

// The signed-in play chain: the news first, then the record, then the hub.
struct NewsCase {
    const char* what;
    std::optional<std::string> announced;  // the newest version the server announces
    bool reachesHub;
};

TEST(MainPage, ASignedInPlayChecksTheNewsRefreshesTheRecordAndOpensTheHub) {
    const std::string running = platform::device::appInfo().version;
    // The order matters: all cases share one server, and an announcement stays there for the cases
    // after it. "No news" therefore comes first, and the version that stops the chain comes last,
    // which the check after the loop also relies on.
    const NewsCase cases[] = {
        {"no news", std::nullopt, true},
        {"the running version announced", running, true},
        {"another version announced", "99.9.9", false},
    };
    OnlineRig rig;
    // Creating the account also signs the device in, which each case below depends on; without it
    // the play button would not start the signed-in chain, so the test stops here.
    ASSERT_TRUE(rig.createAccount("runner1", "secret12"));
    RunnerSession& game = rig.game();
    for (const NewsCase& c : cases) {
        if (c.announced) {
            ASSERT_EQ(rig.server().admin({"news", "set", *c.announced}).exitCode, 0) << c.what;
        }
        game.command("load main");
        // The 3 is a marker that differs from the server's 0. It turns to 0 only if the record
        // refresh ran, so a 3 left at the end shows that the chain stopped at the news.
        game.setPref("Score1", 3);  // the refresh brings the server's 0 back
        game.click("backToMain");
        // Waiting for either outcome lets a wrong one fail at once in the checks below, rather
        // than after the full waiting time.
        const Dump d = framesUntil(game, [](const Dump& now) { return now.scene() == "start" || now.shown("newPnael"); });
        EXPECT_EQ(d.scene() == "start", c.reachesHub) << c.what;
        EXPECT_EQ(d.shown("newPnael"), !c.reachesHub) << c.what;
        EXPECT_EQ(game.pref("Score1"), c.reachesHub ? 0 : 3) << c.what;
        EXPECT_EQ(game.command("pref get MyNews").value("text", "?"), c.reachesHub ? "" : "new update") << c.what;
    }
    // The panel alone does not prove that the chain stopped, so more frames run to catch a hub
    // that would open late.
    game.frames(20);
    EXPECT_EQ(game.dump().scene(), "main") << "an announced update keeps the player on the page";
}

// No network on the device, or a server that does not answer: the chain
// stops on the page with the offer to log out.
TEST(MainPage, ASignedInPlayWithoutTheServerShowsTheLoggingOutPanel) {
    // Declared before the sessions, so it is destroyed after them and the port goes on refusing
    // for as long as a runner may try it.
    test_support::RefusingPort refusing;
    struct Case {
        const char* what;
        std::unique_ptr<RunnerSession> game;
    };
    Case cases[] = {
        {"offline", std::make_unique<RunnerSession>(std::vector<std::string>{}, true)},
        {"server down", std::make_unique<RunnerSession>(std::vector<std::string>{"--server", refusing.baseAddress()})},
    };
    // Taken by reference because a case owns its session through a unique_ptr and cannot be
    // copied.
    for (Case& c : cases) {
        RunnerSession& game = *c.game;
        game.command("load main");
        // The signed-in state is written by hand, since neither runner has a server that could
        // sign it in. The name and token make it look like a device that signed in earlier.
        game.setPref("alreadyLogged", 1);
        game.setPref("Score1", 12);
        game.command("pref sets userNamePref runner1");
        game.command("pref sets sessionToken " + std::string(64, 'a'));
        game.command("load main");
        game.click("backToMain");
        const Dump d = framesUntil(game, [](const Dump& now) { return now.shown("logginOutPanel"); });
        EXPECT_TRUE(d.shown("logginOutPanel")) << c.what;
        EXPECT_EQ(d.scene(), "main") << c.what;
        // A failed play must cost the player nothing: the record stays at 12 and the device stays
        // signed in until the player chooses to log out.
        EXPECT_EQ(game.pref("Score1"), 12) << c.what;
        EXPECT_EQ(game.pref("alreadyLogged"), 1) << c.what;
    }
}

// The three ways out of an account; each keeps the account's keys and drops
// the session token.
struct LogoutCase {
    const char* route;
    std::vector<std::string> steps;
    const char* scene;
    int asGuest;
    bool confirmationShown;
};

TEST(MainPage, TheThreeLogoutRoutesEndTheSessionAndKeepTheAccountKeys) {
    // The routes differ in where they end and in asGuest: the first leaves it at 0 and shows the
    // confirmation, the other two turn the player into a guest, one on the hub and one on the main
    // page.
    const LogoutCase cases[] = {
        {"logout", {"call mainPageScript.logout"}, "main", 0, true},
        {"logingout", {"click logoutbutton", "click logingout"}, "start", 1, false},
        {"logingout2", {"click logoutbutton", "click logingout2"}, "main", 1, false},
    };
    for (const LogoutCase& c : cases) {
        // Each route gets a new session, because the one before it has already dropped the token
        // and the signed-in flag.
        RunnerSession game;
        game.command("load main");
        game.setPref("alreadyLogged", 1);
        game.setPref("Score1", 40);
        game.command("pref sets sessionToken tok");
        game.command("load main");
        for (const std::string& step : c.steps) game.command(step);
        game.frames(2);
        const Dump d = game.dump();
        EXPECT_EQ(d.scene(), c.scene) << c.route;
        EXPECT_EQ(game.pref("alreadyLogged"), 0) << c.route;
        EXPECT_EQ(game.pref("asGuest"), c.asGuest) << c.route;
        EXPECT_EQ(game.pref("Score1"), 40) << c.route;
        // The "?" stands in when the answer has no text at all, so only a token that was really
        // emptied passes.
        EXPECT_EQ(game.command("pref get sessionToken").value("text", "?"), "") << c.route;
        // Both objects belong to the main page, so the route that ends on the hub skips these
        // checks.
        if (d.scene() == "main") {
            EXPECT_EQ(d.shown("loggedOut"), c.confirmationShown) << c.route;
            // The button follows asGuest and not alreadyLogged: after "logout" it is still shown
            // although the session has ended.
            EXPECT_EQ(d.shown("logoutbutton"), c.asGuest == 0) << c.route;
        }
    }
}

TEST(MainPage, ASuggestionOfSpacesIsNotSentARealOneIsAndARefusedOneKeepsThePanel) {
    // One suggestion an hour from this address: the second is refused (429).
    OnlineRig rig({"--suggestions-per-address", "1"});
    RunnerSession& game = rig.game();
    game.command("load main");
    game.click("showSuggestionPanel");
    game.command("type suggestionsTxt    ");
    game.click("sendSuggestion");
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // a wrongly sent request time to show in the log.
    game.frames(30);
    EXPECT_TRUE(game.dump().shown("suggestionPanel"));
    EXPECT_EQ(timesLogged(game, "done write") + timesLogged(game, "didnt write"), 0);

    game.command("type suggestionsTxt more worlds please");
    game.click("sendSuggestion");
    // This success also backs up the check above: had the spaces been sent and counted, the one
    // allowed suggestion would be used up and this one refused.
    const Dump d = framesUntil(game, [](const Dump& now) { return !now.shown("suggestionPanel"); });
    EXPECT_FALSE(d.shown("suggestionPanel"));
    EXPECT_EQ(timesLogged(game, "done write"), 1);
    const std::string stored = rig.server().admin({"suggestions", "list"}).output;
    EXPECT_NE(stored.find("more worlds please"), std::string::npos) << stored;

    game.click("showSuggestionPanel");
    game.command("type suggestionsTxt and a yeti");
    game.click("sendSuggestion");
    const Dump refused = framesUntil(game, [](const Dump& now) { return now.shown("suggestionRefused"); });
    EXPECT_TRUE(refused.shown("suggestionRefused"));
    EXPECT_TRUE(refused.shown("suggestionPanel"));
    // The refused text stays in the field, so the player can send it again later without retyping
    // it.
    EXPECT_EQ(refused.object("suggestionsTxt")["input"].value("text", "?"), "and a yeti");
    EXPECT_EQ(timesLogged(game, "didnt write"), 1);
}

TEST(MainPage, TheBackKeyClosesTheCreationThenTheLeaderboardThenQuits) {
    RunnerSession game;
    game.command("load main");
    // The leaderboard is opened first and the creation panel after it, so both are open when the
    // first back key comes; the presses then close them one at a time, the creation panel first.
    game.click("showHighScores");
    game.click("backToMain");
    game.click("createNewUser");
    game.key("back");
    game.frames(1);
    Dump d = game.dump();
    EXPECT_FALSE(d.shown("createUser"));
    EXPECT_TRUE(d.shown("highScoreBoard"));
    game.key("back");
    game.frames(1);
    d = game.dump();
    EXPECT_FALSE(d.shown("highScoreBoard"));
    EXPECT_EQ(d.scene(), "main");
    game.key("back");
    // With no panel left to close, the key ends the game, and the answer to the frames command is
    // where the runner reports it.
    EXPECT_EQ(game.command("frames 1").value("quit", false), true);
}

}  // namespace
