// A full write-back that did not reach the server is not lost: it is sent again
// before the next download of the account's record, and a download that
// arrives while it is still unsent leaves the device's values alone.

#include <gtest/gtest.h>

#include "online/account_calls.h"
#include "online/refresh.h"
#include "online/session.h"
#include "online/sign_in.h"
#include "online/unsent_record.h"
#include "online/write_back.h"
#include "online/write_back_ledger.h"
#include "online_test_support.h"

namespace onlinetest {
namespace {

using game::online::RefreshOutcome;
using game::online::RefreshScope;
using protocol::WriteBackOrder;
using Names = std::vector<std::string>;

using UnsentRecord = OnlineTest;

TEST_P(UnsentRecord, AFailedWriteBackIsSentBeforeTheNextDownload) {
    const auto device = signedInDevice("runner1");
    // A run earned 900 points and unlocked the beach; its upload fails.
    device->store().setInt("Score1", 900);
    // The server keeps this key under the name "adventure1", which is checked at the end of the
    // first refresh.
    device->store().setInt("world1online", 1);
    // Only the next upload is answered with 503; the one after it goes through, which the resend
    // below depends on.
    proxy->refuse("usersupdatedb2.php", 1, 503);
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::endOfRun));
    EXPECT_EQ(log.lines().back(), "didnt write");
    const auto unsent = game::online::unsentRecord(device->store());
    // The ASSERT guards the dereferences that follow. The mark holds the account's name and the
    // field order, and the resend needs both: the name to match the account, the order to build
    // the same kind of request.
    ASSERT_TRUE(unsent);
    EXPECT_EQ(unsent->name, "runner1");
    EXPECT_EQ(unsent->order, WriteBackOrder::endOfRun);
    EXPECT_EQ(serverRecord("runner1").at("score"), 0);

    // The main page's refresh: the unsent record goes first, then the download.
    proxy->clear();
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    ASSERT_EQ(proxy->paths(), (Names{"usersupdatedb2.php", "userlogdb.php"}));
    EXPECT_EQ(fieldNames(proxy->requests()[0].body)[5], "challenge1") << "sent again in its own order";
    // After the successful resend the download brings back the same 900, so applying it loses
    // nothing.
    EXPECT_EQ(device->store().getInt("Score1"), 900);
    EXPECT_EQ(device->store().getInt("world1online"), 1);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
    EXPECT_EQ(serverRecord("runner1").at("score"), 900);
    EXPECT_EQ(serverRecord("runner1").at("adventure1"), 1);

    // Nothing unsent any more: the next refresh is a download alone.
    proxy->clear();
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"});
}

TEST_P(UnsentRecord, ADownloadWhileTheRecordIsStillUnsentKeepsTheDeviceValues) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 900);
    device->store().setInt("asGuest", 1);
    // The upload and the resend before the next download both fail.
    proxy->refuse("usersupdatedb2.php", 2, 500);
    // This upload takes the first of the two refusals and the refresh below takes the second, so
    // the resend in the shop-opening refresh is the first to reach the server.
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::endOfRun));
    proxy->clear();
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    EXPECT_EQ(proxy->paths(), (Names{"usersupdatedb2.php", "userlogdb.php"}));
    EXPECT_EQ(device->store().getInt("Score1"), 900) << "the server's 0 is older";
    // An unsent record holds back only the account's values; a refresh still counts as applied and
    // still updates the login state.
    EXPECT_EQ(device->store().getInt("asGuest"), 0) << "the rest of the refresh still happens";
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));

    // The shop-opening refresh and a purchase's download do the same.
    EXPECT_EQ(refresh(*device, RefreshScope::shopOpening), RefreshOutcome::applied);
    EXPECT_EQ(device->store().getInt("Score1"), 900);
    EXPECT_FALSE(game::online::isUnsent(device->store(), "runner1")) << "that resend went through";
    EXPECT_EQ(serverRecord("runner1").at("score"), 900);
}

TEST_P(UnsentRecord, AWriteBackThatCannotConnectIsKeptToo) {
    const auto device = signedInDevice("runner1");
    // The port object has to stay alive while the device points at it, since it stands for an
    // address where connections are refused.
    const RefusingPort nowhere;
    device->pointAt(nowhere.baseAddress());
    device->store().setInt("jewelScore1", 75);
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::signInAndUnlock));
    ASSERT_GE(log.lines().size(), 2u);
    // A failed connection ends with the same log line as an error status, and it leaves the same
    // mark.
    EXPECT_EQ(log.lines().back(), "didnt write");
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));

    // The mark lives in the device's store and not in the link, so it survives the change of
    // address and the refresh can act on it.
    device->pointAt(address());
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    EXPECT_EQ(device->store().getInt("jewelScore1"), 75);
    EXPECT_EQ(serverRecord("runner1").at("jewel"), 75);
}

// The reply settles the mark even when the task that sent it is gone (the
// scene changed), and the app closing mid-upload leaves the mark standing.
TEST_P(UnsentRecord, TheMarkFollowsTheReplyNotTheTask) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 10);
    // The task is started and not run to its end, so the test gets control back while the request
    // is still on its way.
    const platform::TaskHandle task = device->start(game::online::writeBack(device->link(), WriteBackOrder::endOfRun));
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1")) << "marked before it leaves";
    // Stopping the task does not cancel the request. Settling then lets the reply arrive, and
    // handling the reply clears the mark; were this left to the task, the mark would stand
    // although the server has the score.
    device->stop(task);
    ASSERT_TRUE(device->settle());
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
    EXPECT_FALSE(log.contains("done write")) << "nobody waited for the reply";
    EXPECT_EQ(serverRecord("runner1").at("score"), 10);

    // A write-back the app never heard back from (closed before the reply).
    device->store().setInt("Score1", 20);
    (void)game::online::startWriteBack(device->link(), WriteBackOrder::endOfRun);
    device->pointAt(address());  // the link goes away with its request
    ASSERT_TRUE(device->settle());
    // No reply was handled, so the app cannot know whether the upload arrived. Keeping the mark
    // costs at most one repeated upload, while dropping it could lose the 20 points.
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));
}

// Only the latest write-back's success speaks for the keys as they are.
TEST_P(UnsentRecord, AnEarlierSuccessDoesNotClearALaterFailure) {
    const auto device = signedInDevice("runner1");
    // The refusal goes by the body and not by a count, so the second upload fails whichever
    // request arrives first. The closing "&" keeps a longer number such as 2220 from matching.
    proxy->refuseBodies("usersupdatedb2.php", "score=222&", 503);
    device->store().setInt("Score1", 111);
    (void)game::online::startWriteBack(device->link(), WriteBackOrder::endOfRun);
    // The first request already carries 111, so changing the key now affects only the second one.
    device->store().setInt("Score1", 222);
    (void)game::online::startWriteBack(device->link(), WriteBackOrder::endOfRun);
    EXPECT_EQ(device->link().writeBacks().inFlight(), 2u);
    ASSERT_TRUE(device->settle());
    EXPECT_EQ(serverRecord("runner1").at("score"), 111);
    // The first upload succeeded with 111 while the keys already held 222. Had that success
    // cleared the mark, nothing would have sent the 222 again.
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));

    proxy->refuseBodies("usersupdatedb2.php", "");
    // The resend takes the keys as they are now, so 222 goes up and the download that follows
    // agrees with it.
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    EXPECT_EQ(serverRecord("runner1").at("score"), 222);
    EXPECT_EQ(device->store().getInt("Score1"), 222);
}

TEST_P(UnsentRecord, ADownloadWaitsForTheWriteBackInFlight) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 640);
    (void)game::online::startWriteBack(device->link(), WriteBackOrder::endOfRun);
    // The mark is already set when this refresh starts. Looking at the mark alone would send the
    // record a second time, and the list below would show two uploads before the download.
    EXPECT_EQ(refresh(*device), RefreshOutcome::applied);
    // The upload went through first; nothing needed sending again.
    EXPECT_EQ(proxy->paths(), (Names{"usersupdatedb2.php", "userlogdb.php"}));
    EXPECT_EQ(device->store().getInt("Score1"), 640);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
}

TEST_P(UnsentRecord, SigningInAgainSendsTheUnsentRecordWithTheNewToken) {
    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 900);
    proxy->refuse("usersupdatedb2.php", 1, 503);
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::endOfRun));
    // Logout: the token goes, the unsent record stays.
    game::online::endSession(device->store());
    // Ending the session removes the token; the login flags are set by hand here to complete the
    // logout.
    device->store().setInt("alreadyLogged", 0);
    device->store().setInt("asGuest", 1);
    EXPECT_EQ(game::online::sessionToken(device->store()), "");
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));

    proxy->clear();
    game::online::SignInResult result;
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner1", "secret12", result)));
    EXPECT_EQ(result.outcome, game::online::SignInOutcome::applied);
    // The order is the reverse of a refresh: the resend needs a token, and after a logout only the
    // sign-in can supply one.
    ASSERT_EQ(proxy->paths(), (Names{"userlogdb.php", "usersupdatedb2.php"}));
    const std::string token = game::online::sessionToken(device->store());
    EXPECT_EQ(fieldValue(proxy->requests()[1].body, "token"), token);
    // The record that came with the sign-in still had the score 0. Since the mark names the same
    // account, the device's 900 is kept and then uploaded.
    EXPECT_EQ(device->store().getInt("Score1"), 900) << "the sign-in's record was read before the resend";
    EXPECT_EQ(device->store().getInt("alreadyLogged"), 1);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
    EXPECT_EQ(serverRecord("runner1").at("score"), 900);
}

TEST_P(UnsentRecord, AnotherAccountSigningInGivesTheUnsentRecordUp) {
    const auto other = signedInDevice("runner2");
    // Three different scores make the outcome clear: 55 is runner2's own, 900 is runner1's unsent
    // one and 0 is what the server has for runner1.
    other->store().setInt("Score1", 55);
    ASSERT_TRUE(writeBack(*other, WriteBackOrder::endOfRun));

    const auto device = signedInDevice("runner1");
    device->store().setInt("Score1", 900);
    proxy->refuse("usersupdatedb2.php", 1, 503);
    EXPECT_FALSE(writeBack(*device, WriteBackOrder::endOfRun));
    game::online::endSession(device->store());

    proxy->clear();
    game::online::SignInResult result;
    ASSERT_TRUE(device->run(game::online::signIn(device->link(), "runner2", "secret12", result)));
    EXPECT_EQ(result.outcome, game::online::SignInOutcome::applied);
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"}) << "runner1's values must not go to runner2";
    EXPECT_EQ(device->store().getInt("Score1"), 55);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
    EXPECT_TRUE(log.contains("runner1"));
    // Giving the record up is final: runner1's 900 points never reach the server, and the log line
    // naming the account is what remains of them.
    EXPECT_EQ(serverRecord("runner1").at("score"), 0);
}

// The mark is set directly, before the account exists. If it outlived the creation, the next
// download would first send leftover values into the new account under the same name.
TEST_P(UnsentRecord, ACreationGivesUpAnUnsentRecordOfTheSameName) {
    const auto device = newDevice();
    game::online::markUnsent(device->store(), "runner1", WriteBackOrder::endOfRun);
    bool created = false;
    ASSERT_TRUE(device->run(game::online::createAccount(device->link(), "runner1", "Chile", "secret12", created)));
    EXPECT_TRUE(created);
    EXPECT_FALSE(game::online::unsentRecord(device->store()));
}

INSTANTIATE_TEST_SUITE_P(Backends, UnsentRecord, ::testing::ValuesIn(backends), backendName);

// This is a plain TEST because the ledger needs neither a server nor a device. The request ids 11
// and 12 are made up.
TEST(WriteBackLedger, OnlyTheLatestStartedIsLatest) {
    game::online::WriteBackLedger ledger;
    const auto first = ledger.begin();
    const auto second = ledger.begin();
    ledger.attach(first, 11);
    ledger.attach(second, 12);
    EXPECT_FALSE(ledger.isLatest(first));
    EXPECT_TRUE(ledger.isLatest(second));
    // Requests are listed in the order they were started, for a caller that has to wait for them.
    EXPECT_EQ(ledger.requestsInFlight(), (std::vector<platform::net::HttpClient::RequestId>{11, 12}));
    ledger.end(second);
    EXPECT_EQ(ledger.inFlight(), 1u);
    // Latest means last started, not last still running. If the first became the latest once the
    // second ended, its late success could clear the mark left by the second's failure.
    EXPECT_TRUE(ledger.isLatest(second)) << "ending does not make an earlier one the latest";
    ledger.end(first);
    EXPECT_EQ(ledger.inFlight(), 0u);
}

}  // namespace
}  // namespace onlinetest
