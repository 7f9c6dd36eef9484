// The record refresh, the shop-opening refresh, the full write-back in both
// field orders and the session token, against the real server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/account_calls.h"
#include "online/refresh.h"
#include "online/session.h"
#include "online/sign_in.h"
#include "online/unsent_record.h"
#include "online/reply_kind.h"
#include "online/write_back.h"
#include "online_test_support.h"
#include "platform/net/http_task.h"

namespace onlinetest {
namespace {

using game::online::RefreshOutcome;
using game::online::RefreshScope;
using protocol::WriteBackOrder;
using Names = std::vector<std::string>;

// Distinct values in every account key, so that a field sent from the wrong key shows.
KeyValues distinctValues() {
    // Values count up from 100 in the order of accountKeys(), then the seven challenge keys are
    // overwritten with 11111 to 11117. They stay distinct as long as the running number remains
    // below 11111.
    KeyValues values;
    int next = 100;
    for (const std::string& key : accountKeys()) values[key] = next++;
    for (int n = 1; n <= 7; ++n) values["challenge" + std::to_string(n) + "online"] = 11110 + n;
    return values;
}

void store(platform::PrefsStore& target, const KeyValues& values) {
    for (const auto& [key, value] : values) target.setInt(key, value);
}

using SyncFlow = OnlineTest;

// Checks three stages of one write-back: the form as sent, the record the server kept, and the
// missing unsent mark on the device. The exact counts of log lines and requests rely on
// signedInDevice() leaving both lists empty.
TEST_P(SyncFlow, WriteBackSendsEveryKeyInTheSignInAndUnlockOrder) {
    const auto device = signedInDevice("runner1");
    const KeyValues values = distinctValues();
    store(device->store(), values);
    // Set after store(), so it replaces the generated score and sends a negative number through
    // the form and the database.
    device->store().setInt("Score1", -5);
    EXPECT_TRUE(writeBack(*device, WriteBackOrder::signInAndUnlock));
    EXPECT_EQ(log.lines(), Names{"done write"});

    const std::vector<SeenRequest> seen = proxy->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "usersupdatedb2.php");
    // The comparison includes the order. In this form the challenges follow the powerups.
    EXPECT_EQ(fieldNames(seen[0].body),
              (Names{"name",       "distance",   "score",      "jewel",      "transfered", "adventure1",
                     "adventure2", "adventure3", "adventure4", "character1", "character2", "character3",
                     "powerup1",   "powerup2",   "challenge1", "challenge2", "challenge3", "challenge4",
                     "challenge5", "challenge6", "challenge7", "slowDownCounter", "rhinoCounter", "token"}));
    // Searches the raw body, because decoding would hide an escaped minus sign. The surrounding
    // "&" characters pin the whole value, so -50 would not match.
    EXPECT_NE(seen[0].body.find("&score=-5&"), std::string::npos) << seen[0].body;
    EXPECT_EQ(fieldValue(seen[0].body, "name"), "runner1");
    EXPECT_EQ(fieldValue(seen[0].body, "transfered"), "1");
    EXPECT_EQ(fieldValue(seen[0].body, "token"), game::online::sessionToken(device->store()));

    const std::map<std::string, int> kept = serverRecord("runner1");
    EXPECT_EQ(kept.at("score"), -5);
    // The field names differ from the device's keys: distance comes from bestdistanceCounter1,
    // adventure3 from world3online and powerup2 from extraSuperonline. Distinct values make a
    // mix-up between two keys visible.
    EXPECT_EQ(kept.at("distance"), values.at("bestdistanceCounter1"));
    EXPECT_EQ(kept.at("adventure3"), values.at("world3online"));
    EXPECT_EQ(kept.at("powerup2"), values.at("extraSuperonline"));
    EXPECT_EQ(kept.at("rhinoCounter"), values.at("rhinoCounteronline"));
    EXPECT_EQ(kept.at("transfered"), 1);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
}

TEST_P(SyncFlow, WriteBackSendsEveryKeyInTheEndOfRunOrder) {
    const auto device = signedInDevice("runner1");
    const KeyValues values = distinctValues();
    store(device->store(), values);
    EXPECT_TRUE(writeBack(*device, WriteBackOrder::endOfRun));
    const std::vector<SeenRequest> seen = proxy->requests();
    ASSERT_EQ(seen.size(), 1u);
    // The same fields as in the other order, but the challenges come directly after transfered,
    // ahead of the adventures.
    EXPECT_EQ(fieldNames(seen[0].body),
              (Names{"name",       "distance",   "score",      "jewel",      "transfered", "challenge1",
                     "challenge2", "challenge3", "challenge4", "challenge5", "challenge6", "challenge7",
                     "adventure1", "adventure2", "adventure3", "adventure4", "character1", "character2",
                     "character3", "powerup1",   "powerup2",   "slowDownCounter", "rhinoCounter", "token"}));
    // Spot checks from the moved block and the end of the form: challenge5 must be 11115 both in
    // the request and in the server's record.
    EXPECT_EQ(fieldValue(seen[0].body, "challenge5"), std::to_string(values.at("challenge5online")));
    EXPECT_EQ(fieldValue(seen[0].body, "slowDownCounter"), std::to_string(values.at("slowDownCounteronline")));
    EXPECT_EQ(serverRecord("runner1").at("challenge5"), values.at("challenge5online"));
}

TEST_P(SyncFlow, RefreshBringsTheServerRecordIntoTheAccountKeys) {
    const auto first = signedInDevice("runner1");
    const KeyValues values = distinctValues();
    store(first->store(), values);
    ASSERT_TRUE(writeBack(*first, WriteBackOrder::endOfRun));

    // A second phone of the same player, holding older values and logged out of the guest namespace.
    const auto second = newDevice();
    second->store().setInt("firstTimeEverplayed", 1);
    game::online::SignInResult signedIn;
    ASSERT_TRUE(second->run(game::online::signIn(second->link(), "runner1", "secret12", signedIn)));
    ASSERT_EQ(signedIn.outcome, game::online::SignInOutcome::applied);
    // Every account key is overwritten with 1 after the sign-in, which has already loaded the
    // record. The values compared below can therefore come only from the refresh.
    for (const std::string& key : accountKeys()) second->store().setInt(key, 1);
    // Both flags get the opposite of what a successful refresh must leave, so the checks below
    // can't pass by chance.
    second->store().setInt("asGuest", 1);
    second->store().setInt("alreadyLogged", 0);

    // Drops whatever the sign-in logged, so the final check covers the refresh alone.
    log.clear();
    EXPECT_EQ(refresh(*second), RefreshOutcome::applied);
    EXPECT_EQ(readKeys(second->store(), accountKeys()), values);
    EXPECT_EQ(second->store().getInt("asGuest"), 0);
    EXPECT_EQ(second->store().getInt("alreadyLogged"), 1);
    EXPECT_EQ(second->store().getInt("firstTimeOpen"), 1);
    EXPECT_TRUE(log.lines().empty()) << "a refresh that worked logs nothing";
}

TEST_P(SyncFlow, OpeningTheShopUpdatesThePointsButNotTheCounters) {
    const auto first = signedInDevice("runner1");
    first->store().setInt("Score1", 4200);
    first->store().setInt("rhinoCounteronline", 8);
    first->store().setInt("slowDownCounteronline", 9);
    ASSERT_TRUE(writeBack(*first, WriteBackOrder::endOfRun));

    // The device now differs from the record in all three keys. The first refresh brings the score
    // back to 4200 but leaves the counters at 1 and 2.
    first->store().setInt("Score1", 1);
    first->store().setInt("rhinoCounteronline", 1);
    first->store().setInt("slowDownCounteronline", 2);
    EXPECT_EQ(refresh(*first, RefreshScope::shopOpening, /*reachabilityTest=*/false), RefreshOutcome::applied);
    EXPECT_EQ(first->store().getInt("Score1"), 4200);
    EXPECT_EQ(first->store().getInt("rhinoCounteronline"), 1);
    EXPECT_EQ(first->store().getInt("slowDownCounteronline"), 2);

    // The full refresh brings 8 and 9, which shows that the server had the counters all along and
    // that the shop's scope held them back.
    EXPECT_EQ(refresh(*first, RefreshScope::allFields), RefreshOutcome::applied);
    EXPECT_EQ(first->store().getInt("rhinoCounteronline"), 8);
    EXPECT_EQ(first->store().getInt("slowDownCounteronline"), 9);
}

TEST_P(SyncFlow, RefreshWithoutNetworkSendsNothingUnlessTheCallerSkipsTheTest) {
    const auto device = signedInDevice("runner1");
    // Offline here affects the reachability test, not the connection: the second refresh skips
    // that test and gets its reply through the proxy.
    device->setOffline(true);
    EXPECT_EQ(refresh(*device), RefreshOutcome::offline);
    EXPECT_EQ(log.lines(), Names{"Error. Check internet connection!"});
    EXPECT_TRUE(proxy->requests().empty());
    // The hub's refresh when its shop opens sends anyway (loopback still answers).
    EXPECT_EQ(refresh(*device, RefreshScope::shopOpening, /*reachabilityTest=*/false), RefreshOutcome::applied);
    // A single path in the list confirms that the first refresh sent nothing, not even a request
    // that failed.
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"});
}

TEST_P(SyncFlow, AWrongTokenIsRefusedWith401AndChangesNothing) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 333);
    // Replaces the valid token in the store with a made-up one, so the request still carries a
    // token but the server refuses it.
    game::online::storeSessionToken(device->store(), std::string(64, 'a'));
    EXPECT_EQ(refresh(*device), RefreshOutcome::httpFailure);
    ASSERT_EQ(proxy->requests().size(), 1u);
    EXPECT_EQ(proxy->requests()[0].status, 401);
    // A refused refresh logs the banner first and the error text second, and leaves the local
    // score of 333 alone.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "---------------- ERROR http----------------");
    EXPECT_NE(log.lines()[1].find("401"), std::string::npos) << log.lines()[1];
    EXPECT_EQ(device->store().getInt("Score1"), 333);

    // A write-back with it is refused too, and the record stays marked unsent.
    log.clear();
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::endOfRun));
    EXPECT_EQ(proxy->requests().back().status, 401);
    EXPECT_EQ(log.lines().back(), "didnt write");
    // The server's score is still 0, so the 333 on the device never reached the record. The mark
    // checked next keeps note that this account still has something to send.
    EXPECT_EQ(serverRecord("runner1").at("score"), 0);
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));

    // Without any token at all.
    game::online::endSession(device->store());
    // Without a token the device still sends the request. The refusal comes from the server as a
    // 401, not from a check on the device.
    EXPECT_EQ(refresh(*device), RefreshOutcome::httpFailure);
    EXPECT_EQ(proxy->requests().back().status, 401);
}

TEST_P(SyncFlow, AnEmptyReplyIsNoDataAndChangesNothing) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 12);
    device->store().setInt("asGuest", 1);
    // Only the body is emptied. The proxy passes on the server's status, so the device sees a
    // successful reply without content and not an HTTP failure.
    proxy->rewriteReplies("userlogdb.php", [](std::string) { return std::string(); });
    EXPECT_EQ(refresh(*device), RefreshOutcome::noData);
    EXPECT_EQ(log.lines(), Names{"---------------- NO DATA ----------------"});
    EXPECT_EQ(device->store().getInt("Score1"), 12);
    EXPECT_EQ(device->store().getInt("asGuest"), 1);
}

// A record that lacks a field or holds a non-integer stops the apply there.
TEST_P(SyncFlow, AFaultyRecordStopsTheRefreshAtThatField) {
    // The apply is not undone on a fault: fields handled before the faulty one keep their new
    // values, and the faulty one and those after it stay as they were. Both halves set local
    // values that differ from the record to show where it stopped.
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 500);
    ASSERT_TRUE(writeBack(*device, WriteBackOrder::endOfRun));
    device->store().setInt("Score1", 1);
    // Set after the write-back, so 42 exists only on the device and shows whether the key was
    // touched.
    device->store().setInt("rhinoCounteronline", 42);
    device->store().setInt("asGuest", 1);

    proxy->rewriteReplies("userlogdb.php", [](std::string body) {
        nlohmann::json record = nlohmann::json::parse(body);
        record.erase("rhinoCounter");
        return record.dump();
    });
    EXPECT_EQ(refresh(*device), RefreshOutcome::applyFailed);
    EXPECT_EQ(device->store().getInt("Score1"), 500);
    // slowDownCounter is applied before the missing rhinoCounter, so it already holds the server's
    // 3, while rhinoCounter keeps the local 42.
    EXPECT_EQ(device->store().getInt("slowDownCounteronline"), 3);
    EXPECT_EQ(device->store().getInt("rhinoCounteronline"), 42);
    EXPECT_EQ(device->store().getInt("asGuest"), 0);

    device->store().setInt("Score1", 1);
    device->store().setInt("challenge3online", 5);
    device->store().setInt("asGuest", 1);
    // Replaces the earlier rewrite for this path, so rhinoCounter is present again and challenge3
    // is the only faulty field.
    proxy->rewriteReplies("userlogdb.php", [](std::string body) {
        nlohmann::json record = nlohmann::json::parse(body);
        record["challenge3"] = "11a11";
        return record.dump();
    });
    EXPECT_EQ(refresh(*device), RefreshOutcome::applyFailed);
    EXPECT_EQ(device->store().getInt("Score1"), 500);
    EXPECT_EQ(device->store().getInt("asGuest"), 0) << "the flags come right after the totals";
    // challenge2 was written just before the fault. challenge3 keeps the local 5, so no part of
    // "11a11" was taken as a number.
    EXPECT_EQ(device->store().getInt("challenge2online"), 11111);
    EXPECT_EQ(device->store().getInt("challenge3online"), 5);
}

TEST_P(SyncFlow, AFaultyRecordStopsTheSignInBeforeTheFlagsAndTheTransfer) {
    // This device is needed for its account: runner1 has to exist on the server before the second
    // device can sign in with it.
    const auto creator = signedInDevice("runner1");
    const auto device = newDevice();
    makeFreshGuest(device->store());
    device->store().setInt("Score", 900);
    proxy->rewriteReplies("userlogdb.php", [](std::string body) {
        nlohmann::json record = nlohmann::json::parse(body);
        record["powerup1"] = "yes";
        return record.dump();
    });
    game::online::SignInResult result;
    // run() returning true does not mean that the sign-in worked. The failure is found in the
    // result's outcome.
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner1", "secret12", result)));
    EXPECT_EQ(result.outcome, game::online::SignInOutcome::applyFailed);
    EXPECT_FALSE(result.transferred);
    EXPECT_TRUE(device->settle());
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"}) << "no transfer write-back";
    // The name and the jewels come before powerup1 and are already stored, but the flags are still
    // those of a guest. A refresh differs here, since it sets its flags right after the totals.
    // The guest's 900 points did not reach Score1 either.
    EXPECT_EQ(device->store().getString("userNamePref"), "runner1");
    EXPECT_EQ(device->store().getInt("jewelScore1"), 20);
    EXPECT_EQ(device->store().getInt("asGuest"), 1);
    EXPECT_EQ(device->store().getInt("alreadyLogged"), 0);
    EXPECT_EQ(device->store().getInt("firstTimeEverplayed"), 0);
    EXPECT_EQ(device->store().getInt("Score1"), 0);
}

// The coroutine holds references to the device and the reply, so both must live until it has
// finished. The test below keeps them as locals and runs the task to its end before reading the
// reply.
platform::Task shopWrite(Device& device, protocol::ShopItem item, platform::net::HttpResponse& reply) {
    reply = co_await platform::net::send(device.link().http(), game::online::shopWriteRequest(device.link(), item));
}

TEST_P(SyncFlow, TheShopWriteSendsTheItemsTotalsWithTheToken) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 1500);
    device->store().setInt("rhinoCounteronline", 2);
    platform::net::HttpResponse reply;
    ASSERT_TRUE(device->run(shopWrite(*device, protocol::ShopItem::rhinoRides, reply)));
    EXPECT_TRUE(game::online::writeSucceeded(reply));
    ASSERT_EQ(proxy->requests().size(), 1u);
    // A shop write has its own short form: both counters, the score and the jewels go along
    // whichever item is bought, and the token comes last.
    EXPECT_EQ(fieldNames(proxy->requests()[0].body),
              (Names{"name", "score", "rhinoCounter", "slowDownCounter", "jewel", "token"}));
    const std::map<std::string, int> kept = serverRecord("runner1");
    // The request carries the totals as they will be after the purchase: 1500 points become 500
    // and 2 rides become 5, while the jewels stay at 20. The server stores these totals as sent.
    EXPECT_EQ(kept.at("score"), 500);
    EXPECT_EQ(kept.at("rhinoCounter"), 5);
    EXPECT_EQ(kept.at("jewel"), 20);
    // The device applies the purchase itself after the reply (the shop's part).
    EXPECT_EQ(device->store().getInt("Score1"), 1500);
    EXPECT_TRUE(log.lines().empty());
}

// Runs every test of the suite once for each name in backends, so a new backend added to that list
// is covered without changes here.
INSTANTIATE_TEST_SUITE_P(Backends, SyncFlow, ::testing::ValuesIn(backends), backendName);

}  // namespace
}  // namespace onlinetest
