// Account creation and sign-in on the main page, through the real runner's
// console and a real runner-server: the creation panel's live filters, the
// create button's checks in their order, a taken name, a creation that carries
// the guest's progress into the new account, sign-in with the right and a
// wrongly cased password, and presses repeated while a request is under way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "run_scenarios/online_rig.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::OnlineRig;
using run_scenarios::RunnerSession;
using run_scenarios::framesUntil;
using run_scenarios::timesLogged;

// What a field holds once its filter settled: the text, or for a password
// field its length (the console never shows a password).
struct FilterCase {
    const char* field;
    const char* typed;
    const char* kept;   // the name field's text
    int keptLength;     // the password fields' length
};

const FilterCase filterCases[] = {
    {"usernameTxt", "ann lee", "annlee", 0},            // a space has no effect
    {"usernameTxt", "9", "", 0},                         // a digit cannot come first
    {"usernameTxt", "9lives4ever", "livesever", 0},      // pasted with a digit first: every digit goes
    {"usernameTxt", "classic", "clic", 0},               // a removed word inside a longer word
    {"usernameTxt", "Assassin", "Assin", 0},             // the same word capitalised stays
    {"usernameTxt", "a/b:c=d|e", "abcde", 0},            // refused characters vanish
    {"userpassTxt", "secret#", nullptr, 6},              // "#" at the end of the password: no effect
    {"userpass2Txt", "secret#", nullptr, 7},             // in the repeat it stays
    {"userpassTxt", "0", nullptr, 0},                    // a password cannot start with "0"
    {"userpassTxt", "0ab0c", nullptr, 3},                // ...and one that does loses every "0"
    {"userpassTxt", "a0", nullptr, 2},                   // a "0" after another character stays
    {"userpassTxt", "my secret", nullptr, 9},            // a space inside a password is kept
};

TEST(CreationPanel, TheFieldsFilterWhatIsTypedAsItIsTyped) {
    RunnerSession game;
    game.command("load main");
    game.click("backToMain");
    game.click("createNewUser");
    for (const FilterCase& c : filterCases) {
        const auto answer = game.command("type " + std::string(c.field) + " " + c.typed);
        if (c.kept != nullptr) {
            EXPECT_EQ(answer.value("text", "?"), c.kept) << c.field << " typed \"" << c.typed << "\"";
        } else {
            EXPECT_EQ(answer.value("length", -1), c.keptLength) << c.field << " typed \"" << c.typed << "\"";
        }
    }
    EXPECT_GE(timesLogged(game, "number at first"), 2);
}

// The create button's checks, first failing one wins; none sends anything.
struct CheckCase {
    const char* name;
    const char* password;
    const char* repeat;
    const char* shown;
};

const CheckCase checkCases[] = {
    {"", "secret12", "secret12", "errorComplete"},
    {"abcd", "secret12", "secret12", "errorNotLess2"},       // 4 characters
    {"abcde", "secret1", "secret1", "errorNotLess"},         // 5 pass, 7 do not
    {"abcde", "secret12", "", "errorComplete"},              // 8 pass, the repeat is empty
    {"abcde", "secret12", "secret13", "errorMatch"},         // one character differs
    {"abcde", "secret12#", "secret12#", "errorMatch"},       // "#" stays only in the repeat
};
const char* const creationMessages[] = {"errorComplete", "errorNotLess2", "errorNotLess",
                                        "errorMatch",    "errorTaken",    "errorConnectionCreate"};

TEST(CreationPanel, TheCreateButtonShowsTheFirstCheckThatFailsAndSendsNothing) {
    RunnerSession game;
    game.command("load main");
    for (const CheckCase& c : checkCases) {
        run_scenarios::fillCreation(game, c.name, c.password, c.repeat);
        game.click("createButton");
        game.frames(2);
        const Dump d = game.dump();
        for (const char* message : creationMessages)
            EXPECT_EQ(d.shown(message), std::string(message) == c.shown)
                << message << " for \"" << c.name << "\" / " << c.password << " / " << c.repeat;
        EXPECT_TRUE(d.shown("createUser"));
        game.click("createClose");
    }
    EXPECT_EQ(timesLogged(game, "done write") + timesLogged(game, "didnt write"), 0);
    EXPECT_EQ(game.pref("firstTimeOpen"), 0);
}

// The account's record as the server keeps it ("account export").
nlohmann::json serverRecord(OnlineRig& rig, const std::string& name) {
    const test_support::CommandResult exported = rig.server().admin({"account", "export", name});
    const std::size_t start = exported.output.find('{');
    if (exported.exitCode != 0 || start == std::string::npos) return nlohmann::json::object();
    const nlohmann::json json = nlohmann::json::parse(exported.output.substr(start), nullptr, false);
    return json.is_object() && json.contains("record") ? json["record"] : nlohmann::json::object();
}

TEST(AccountCreation, ReachesTheHubWithTheGuestsProgressCarriedIntoTheAccount) {
    OnlineRig rig;
    RunnerSession& game = rig.game();
    game.command("load main");
    for (const auto& [key, value] : {std::pair{"Score", 1500}, {"jewelScore", 5}, {"rhinoCounter", 1},
                                     {"slowDownCounter", 7}, {"world2", 1}})
        game.setPref(key, value);
    ASSERT_TRUE(rig.createAccount("runner1", "secret12"));
    EXPECT_EQ(game.command("pref get userNamePref").value("text", ""), "runner1");
    EXPECT_FALSE(game.command("pref get sessionToken").value("text", "").empty());
    const std::pair<const char*, int> account[] = {
        {"asGuest", 0},          {"alreadyLogged", 1},         {"firstTimeOpen", 1},
        {"Score1", 1500},        {"jewelScore1", 20},          {"rhinoCounteronline", 3},
        {"slowDownCounteronline", 7}, {"world2online", 1},     {"firstTimeEverplayed", 1},
        {"Score", 1500},         {"jewelScore", 5}};  // the guest keys stay as they were
    for (const auto& [key, value] : account) EXPECT_EQ(game.pref(key), value) << key;
    // The transfer's write-back reaches the server on the hub's frames.
    nlohmann::json record = nlohmann::json::object();
    for (int i = 0; i < 200 && record.value("score", 0) != 1500; ++i) {
        game.frames(2);
        record = serverRecord(rig, "runner1");
    }
    EXPECT_EQ(record.value("score", 0), 1500);
    EXPECT_EQ(record.value("jewel", 0), 20);
    EXPECT_EQ(record.value("transfered", 0), 1);
}

TEST(AccountCreation, ATakenNameShowsItsMessageAndKeepsWhatWasTyped) {
    OnlineRig rig;
    ASSERT_TRUE(rig.createAccount("runner1", "secret12"));
    std::unique_ptr<RunnerSession> other = rig.anotherDevice();
    other->command("load main");
    run_scenarios::fillCreation(*other, "runner1", "other123", "other123");
    other->click("createButton");
    const Dump d = framesUntil(*other, [](const Dump& now) { return now.shown("errorTaken"); });
    EXPECT_TRUE(d.shown("errorTaken"));
    EXPECT_TRUE(d.shown("createUser"));
    EXPECT_EQ(d.scene(), "main");
    EXPECT_EQ(d.object("usernameTxt")["input"].value("text", "?"), "runner1");
    EXPECT_EQ(other->pref("firstTimeOpen"), 0);
}

TEST(AccountCreation, APressRepeatedWhileTheChainRunsCreatesOneAccountAndAppliesItOnce) {
    OnlineRig rig;
    RunnerSession& game = rig.game();
    game.command("load main");
    run_scenarios::fillCreation(game, "runner1", "secret12", "secret12");
    game.click("createButton");
    game.command("call LoadJSONUsers.GetJsonData");
    game.frames(1);
    game.command("call LoadJSONUsers.GetJsonData");
    const Dump d = framesUntil(game, [](const Dump& now) { return now.scene() == "start"; });
    ASSERT_EQ(d.scene(), "start") << game.log();
    game.frames(30);
    EXPECT_EQ(timesLogged(game, "---------------- JSON DATA"), 1);
    EXPECT_EQ(timesLogged(game, "didnt write"), 0) << "no second creation was refused: none was sent";
}

TEST(AccountCreation, ACreationTheServerRefusesReopensThePanelWithWhatWasTyped) {
    // One creation a minute from this address: the second is refused (429).
    OnlineRig rig({"--creations-per-address", "1"});
    ASSERT_TRUE(rig.createAccount("runner1", "secret12"));
    std::unique_ptr<RunnerSession> other = rig.anotherDevice();
    other->command("load main");
    run_scenarios::fillCreation(*other, "runner2", "secret34", "secret34");
    other->click("createButton");
    const Dump d = framesUntil(*other, [](const Dump& now) { return now.shown("errorConnectionCreate"); });
    EXPECT_TRUE(d.shown("createUser"));
    EXPECT_TRUE(d.shown("errorConnectionCreate"));
    EXPECT_EQ(d.scene(), "main");
    EXPECT_EQ(d.object("usernameTxt")["input"].value("text", "?"), "runner2");
    EXPECT_EQ(other->pref("alreadyLogged"), 0);
    // Nothing typed was lost: a press once the limit has passed would send the same.
    EXPECT_EQ(other->command("type userpass2Txt secret34").value("length", -1), 8);
}

// Sign-in on a second device: the server checks the password; a wrong one
// (here only its case differs) and an unknown name get the same message.
struct SignInCase {
    const char* name;
    const char* password;
    bool signsIn;
};

const SignInCase signInCases[] = {
    {"runner1", "Secret12", false},
    {"Runner1", "secret12", false},
    {"runner1", "secret12", true},
};

TEST(SignIn, TheRightPasswordReachesTheHubAndAWrongOneShowsErrorWrong) {
    OnlineRig rig;
    ASSERT_TRUE(rig.createAccount("runner1", "secret12"));
    for (const SignInCase& c : signInCases) {
        std::unique_ptr<RunnerSession> device = rig.anotherDevice();
        device->command("load main");
        device->click("backToMain");
        device->click("showtheselect");
        device->command("type usernameselectTxt " + std::string(c.name));
        device->command("type passwordselectTxt " + std::string(c.password));
        device->click("signInButton");
        device->click("signInButton");  // a second press while the first is under way
        const Dump d = framesUntil(*device, [](const Dump& now) {
            return now.scene() == "start" || now.shown("errorWrong") || now.shown("errorConnectionSelect");
        });
        EXPECT_EQ(d.scene() == "start", c.signsIn) << c.name << " / " << c.password;
        EXPECT_EQ(d.shown("errorWrong"), !c.signsIn) << c.name << " / " << c.password;
        EXPECT_EQ(device->pref("alreadyLogged"), c.signsIn ? 1 : 0);
        EXPECT_EQ(device->pref("asGuest"), c.signsIn ? 0 : 1);
        EXPECT_EQ(timesLogged(*device, "---------------- JSON DATA"), c.signsIn ? 1 : 0);
    }
}

}  // namespace
