// Creation, name check and sign-in against the real server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/account_calls.h"
#include "online/session.h"
#include "online/sign_in.h"
#include "online_test_support.h"
#include "progress/keys.h"
#include "support/logged_errors.h"

namespace onlinetest {
namespace {

using game::online::NameCheckOutcome;
using game::online::SignInOutcome;
using game::online::SignInResult;

using AccountFlow = OnlineTest;

// Follows a new account through two requests: the creation, whose reply leaves a token in the
// store, and the opening, which downloads the record with that token.
TEST_P(AccountFlow, CreationStoresTheTokenAndTheNewAccountOpensWithIt) {
    const auto device = newDevice();
    makeFreshGuest(device->store());
    device->store().setInt("firstTimeEverplayed", 1);  // no transfer in this test
    bool created = false;
    // run() yields true for refused and failed calls too, as the tests below show, so the answer
    // itself has to be read from the last argument.
    ASSERT_TRUE(device->run(game::online::createAccount(device->link(), "runner1", "Brazil", "secret12", created)));
    EXPECT_TRUE(created);
    EXPECT_TRUE(log.contains("done write"));
    const std::string token = game::online::sessionToken(device->store());
    EXPECT_EQ(token.size(), 64u);
    // The password is sent once, in the creation, and never kept.
    const std::vector<SeenRequest> seen = proxy->requests();
    // A single request means the token came with the reply to the creation, without a separate
    // sign-in.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(fieldValue(seen[0].body, "ps"), "secret12");

    device->store().setString("userNamePref", "runner1");
    SignInResult opened;
    ASSERT_TRUE(device->run(game::online::openCreatedAccount(device->link(), "runner1", opened)));
    EXPECT_EQ(opened.outcome, SignInOutcome::applied);
    EXPECT_FALSE(opened.transferred);
    EXPECT_TRUE(log.contains("---------------- JSON DATA ----------------"));
    EXPECT_TRUE(log.contains("jsonData.Count:23"));  // name, 22 fields, no token in a download
    // The download carried the token, not the password.
    const SeenRequest download = proxy->requests().back();
    EXPECT_EQ(download.path, "userlogdb.php");
    // The whole list is compared, so an additional field or a different order fails as well.
    EXPECT_EQ(fieldNames(download.body), (std::vector<std::string>{"name", "token"}));
    EXPECT_EQ(fieldValue(download.body, "token"), token);
    // The starting values of every account.
    EXPECT_EQ(device->store().getInt("jewelScore1"), 20);
    EXPECT_EQ(device->store().getInt("rhinoCounteronline"), 3);
    EXPECT_EQ(device->store().getInt("slowDownCounteronline"), 3);
    EXPECT_EQ(device->store().getInt("challenge4online"), 11111);
    EXPECT_EQ(device->store().getInt("Score1"), 0);
    // These two keys mark the change from guest to account. After a refused sign-in they stay at 1
    // and 0, as checked further down.
    EXPECT_EQ(device->store().getInt("asGuest"), 0);
    EXPECT_EQ(device->store().getInt("alreadyLogged"), 1);
    for (const char* key : {"sessionToken", "userNamePref"}) EXPECT_NE(device->store().getString(key), "") << key;
    // The log has not been cleared in this test, so the search covers both the creation and the
    // opening.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("secret12"), std::string::npos) << line;
}

TEST_P(AccountFlow, ATakenNameIsRefusedAndTheDeviceKeepsItsToken) {
    const auto first = newDevice();
    ASSERT_TRUE(createFromDevice(*first, "runner1"));
    const auto second = newDevice();
    // Gives the second device a token that a refused creation could wrongly replace or erase.
    game::online::storeSessionToken(second->store(), "an older session");
    // Starts at true, so the false expected below has to be written by the call.
    bool created = true;
    ASSERT_TRUE(second->run(game::online::createAccount(second->link(), "runner1", "France", "other123", created)));
    EXPECT_FALSE(created);
    EXPECT_TRUE(log.contains("didnt write"));
    EXPECT_EQ(game::online::sessionToken(second->store()), "an older session");
}

TEST_P(AccountFlow, NameCheckTellsTakenFromFree) {
    const auto device = newDevice();
    ASSERT_TRUE(createFromDevice(*device, "runner1"));
    struct Case {
        const char* name;
        NameCheckOutcome expected;
    };
    // Names are compared with their letter case: with "runner1" taken, "Runner1" is still free.
    for (const Case c : {Case{"runner1", NameCheckOutcome::taken}, Case{"Runner1", NameCheckOutcome::free},
                         Case{"runner2", NameCheckOutcome::free}}) {
        // The log gathers lines over the rounds. Without clearing it, the NO DATA line of
        // "Runner1" would still be there when "runner2" is checked, and would pass for its own.
        log.clear();
        // None of the cases expects notDone, so a call that leaves the outcome untouched fails.
        NameCheckOutcome outcome = NameCheckOutcome::notDone;
        ASSERT_TRUE(device->run(game::online::checkName(device->link(), c.name, outcome)));
        EXPECT_EQ(outcome, c.expected) << c.name;
        // Checked in both directions: the line must appear for a free name and must be absent for
        // a taken one.
        EXPECT_EQ(log.contains("---------------- NO DATA ----------------"), c.expected == NameCheckOutcome::free)
            << c.name;
    }
}

TEST_P(AccountFlow, NameCheckWithoutNetworkSendsNothing) {
    const auto device = newDevice();
    device->setOffline(true);
    NameCheckOutcome outcome = NameCheckOutcome::notDone;
    ASSERT_TRUE(device->run(game::online::checkName(device->link(), "runner1", outcome)));
    EXPECT_EQ(outcome, NameCheckOutcome::offline);
    EXPECT_TRUE(log.contains("Error. Check internet connection!"));
    // This test creates no account beforehand, so an empty list proves that the name check itself
    // sent nothing.
    EXPECT_TRUE(proxy->requests().empty());
}

// Signs in on a second device, so the token and the record found there can only come from the
// sign-in's reply and not from the creation.
TEST_P(AccountFlow, SignInWithTheRightPasswordAppliesTheRecordAndKeepsTheNewToken) {
    const auto creator = newDevice();
    ASSERT_TRUE(createFromDevice(*creator, "runner1", "Secret12"));
    const std::string creationToken = game::online::sessionToken(creator->store());

    const auto device = newDevice();
    device->store().setInt("firstTimeEverplayed", 1);
    device->store().setInt("asGuest", 1);
    // Drops the lines of the creation, so the count and the password search below concern the
    // sign-in alone.
    log.clear();
    SignInResult result;
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner1", "Secret12", result)));
    EXPECT_EQ(result.outcome, SignInOutcome::applied);
    EXPECT_TRUE(log.contains("jsonData.Count:24"));  // the sign-in record carries the token too
    const std::string token = game::online::sessionToken(device->store());
    EXPECT_EQ(token.size(), 64u);
    // The sign-in hands out a token of its own instead of repeating the one from the creation.
    EXPECT_NE(token, creationToken);
    EXPECT_EQ(device->store().getString("userNamePref"), "runner1");
    EXPECT_EQ(device->store().getInt("jewelScore1"), 20);
    EXPECT_EQ(device->store().getInt("asGuest"), 0);
    EXPECT_EQ(device->store().getInt("alreadyLogged"), 1);
    EXPECT_EQ(device->store().getInt("firstTimeOpen"), 1);
    const SeenRequest signInRequest = proxy->requests().back();
    // Unlike the opening after a creation, which sends the name and the token, a sign-in sends the
    // name and the password.
    EXPECT_EQ(fieldNames(signInRequest.body), (std::vector<std::string>{"name", "ps"}));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("Secret12"), std::string::npos) << line;
}

// A wrong password, one that differs only in letter case and a name without an
// account look exactly alike to the device, and change no key.
TEST_P(AccountFlow, WrongCaseDifferingAndUnknownLookAlike) {
    const auto creator = newDevice();
    ASSERT_TRUE(createFromDevice(*creator, "runner1", "Secret12"));
    struct Case {
        const char* name;
        const char* password;
    };
    std::vector<std::vector<std::string>> linesSeen;
    for (const Case c : {Case{"runner1", "Secret13"}, Case{"runner1", "secret12"}, Case{"nobody12", "Secret12"}}) {
        // Each case gets a fresh device, so no key written in one round can hide a change in the
        // next.
        const auto device = newDevice();
        makeFreshGuest(device->store());
        device->store().setString("userNamePref", "former1");
        // An applied record would show here: a new account's Score1 is 0, so 77 survives only if
        // nothing was written.
        device->store().setInt("Score1", 77);
        log.clear();
        SignInResult result;
        ASSERT_TRUE(device->run(game::online::signIn(device->link(), c.name, c.password, result)));
        EXPECT_EQ(result.outcome, SignInOutcome::noAccount) << c.name << " " << c.password;
        // The refusal arrives as an ordinary reply. A different status for one of the cases would
        // tell an unknown name from a wrong password.
        EXPECT_EQ(proxy->requests().back().status, 200);
        EXPECT_EQ(device->store().getString("userNamePref"), "former1");
        EXPECT_EQ(device->store().getString("sessionToken"), "");
        EXPECT_EQ(device->store().getInt("Score1"), 77);
        EXPECT_EQ(device->store().getInt("asGuest"), 1);
        EXPECT_EQ(device->store().getInt("alreadyLogged"), 0);
        linesSeen.push_back(log.lines());
    }
    // The full list is compared, so the refusal may log this one line and nothing else. The other
    // two cases are then measured against the first.
    EXPECT_EQ(linesSeen[0], std::vector<std::string>{"---------------- NO DATA ----------------"});
    EXPECT_EQ(linesSeen[1], linesSeen[0]);
    EXPECT_EQ(linesSeen[2], linesSeen[0]);
}

TEST_P(AccountFlow, ASignInRecordWithoutATokenIsNotApplied) {
    // Declared before the sign-in and alive to the end of the test. It lets the logged error pass
    // and also demands it, since a declared error that never comes is a failure.
    const test_support::ExpectLoggedError expect("carries no session token");
    const auto creator = newDevice();
    ASSERT_TRUE(createFromDevice(*creator, "runner1", "Secret12"));
    // Takes the server's real record and removes only the token, so nothing else in the reply can
    // be the reason for the failure. It is set after the creation, which therefore runs with
    // unchanged replies.
    proxy->rewriteReplies("userlogdb.php", [](std::string body) {
        nlohmann::json record = nlohmann::json::parse(body);
        record.erase("token");
        return record.dump();
    });
    const auto device = newDevice();
    device->store().setInt("asGuest", 1);
    SignInResult result;
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner1", "Secret12", result)));
    EXPECT_EQ(result.outcome, SignInOutcome::applyFailed);
    EXPECT_TRUE(log.contains("no session token"));
    // The token has to be checked before any key is written. If the record were applied first,
    // userNamePref would be "runner1", jewelScore1 would be 20 and asGuest 0.
    EXPECT_EQ(device->store().getString("userNamePref"), "");
    EXPECT_EQ(device->store().getInt("jewelScore1"), 0);
    EXPECT_EQ(device->store().getInt("asGuest"), 1);
}

TEST_P(AccountFlow, SignInWithoutAServerIsANetworkFailure) {
    const RefusingPort nowhere;
    // Built directly with the refusing address instead of through newDevice(), so the connection
    // itself fails and no reply exists to be read.
    const auto device = std::make_unique<Device>(nowhere.baseAddress());
    SignInResult result;
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner1", "Secret12", result)));
    EXPECT_EQ(result.outcome, SignInOutcome::networkFailure);
    // An assertion that stops the test, because the next lines read entries 0 and 1 and a shorter
    // log would be read past its end. The second line must hold some text, whose wording is left
    // open.
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "---------------- network ERROR ----------------");
    EXPECT_FALSE(log.lines()[1].empty());
}

// Runs every TEST_P above once for each entry of `backends`, so an expectation written here has to
// hold on all of them. backendName supplies the ending of each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, AccountFlow, ::testing::ValuesIn(backends), backendName);

}  // namespace
}  // namespace onlinetest
