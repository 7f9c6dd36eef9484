// Carrying a device's guest progress into an account: at most once per device
// ("firstTimeEverplayed") and once per account ("transfered"), against the real
// server.

#include <gtest/gtest.h>

#include "online/account_calls.h"
#include "online/refresh.h"
#include "online/sign_in.h"
#include "online/unsent_record.h"
#include "online/write_back.h"
#include "online_test_support.h"

namespace onlinetest {
namespace {

using game::online::SignInOutcome;
using game::online::SignInResult;
using Names = std::vector<std::string>;

// The guest of the edge case: 1500 points, 5 diamonds, 1 rhino ride, 7 slow-downs.
void makeRichGuest(platform::PrefsStore& store) {
    // The baseline goes in first and the values below are written over it; the other way round, a
    // key set by both would end with the baseline's value.
    makeFreshGuest(store);
    store.setInt("Score", 1500);
    store.setInt("jewelScore", 5);
    store.setInt("rhinoCounter", 1);
    store.setInt("slowDownCounter", 7);
    store.setInt("bestdistanceCounter", 480);
    store.setInt("world2", 1);
    store.setInt("challenge1offline", 22111);
}

// EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one. Settling after the run lets a write-back started by the sign-in get
// its reply, so callers can check the server's record straight away.
SignInResult signIn(Device& device, const std::string& name) {
    SignInResult result;
    EXPECT_TRUE(device.run(game::online::signIn(device.link(), name, "secret12", result)));
    EXPECT_TRUE(device.settle());
    return result;
}

using TransferFlow = OnlineTest;

// The creator device only puts runner1 on the server; the account is still open for a transfer
// when the second device signs in.
TEST_P(TransferFlow, TheFirstSignInOnADeviceCarriesTheGuestProgressIntoAFreshAccount) {
    const auto creator = signedInDevice("runner1");
    const auto device = newDevice();
    makeRichGuest(device->store());

    const SignInResult result = signIn(*device, "runner1");
    EXPECT_EQ(result.outcome, SignInOutcome::applied);
    EXPECT_TRUE(result.transferred);
    const platform::PrefsStore& store = device->store();
    EXPECT_EQ(store.getInt("Score1"), 1500);
    // An untouched account holds 20 diamonds, as runner2 shows in the next test, so the guest's 5
    // are neither added (25) nor put in their place. The result fits keeping the larger of the two
    // values.
    EXPECT_EQ(store.getInt("jewelScore1"), 20);
    EXPECT_EQ(store.getInt("rhinoCounteronline"), 3);
    EXPECT_EQ(store.getInt("slowDownCounteronline"), 7);
    EXPECT_EQ(store.getInt("bestdistanceCounter1"), 480);
    EXPECT_EQ(store.getInt("world2online"), 1);
    EXPECT_EQ(store.getInt("challenge1online"), 22111);
    EXPECT_EQ(store.getInt("challenge2online"), 11111);
    EXPECT_EQ(store.getInt("firstTimeEverplayed"), 1);
    EXPECT_EQ(store.getInt("Score"), 1500) << "the guest keys stay";

    // The write-back went out in the sign-in order with "transfered" = 1.
    ASSERT_EQ(proxy->paths(), (Names{"userlogdb.php", "usersupdatedb2.php"}));
    // Indexing the second request relies on the ASSERT above, which ends the test unless exactly
    // two requests went out.
    const std::string body = proxy->requests()[1].body;
    // The sixth field tells the two field orders apart: "adventure1" here, "challenge1" in a
    // write-back sent in the end-of-run order.
    EXPECT_EQ(fieldNames(body)[5], "adventure1");
    EXPECT_EQ(fieldValue(body, "transfered"), "1");
    EXPECT_EQ(fieldValue(body, "score"), "1500");
    // The server uses its own names for the same values: jewelScore1 is kept as "jewel" and
    // world2online as "adventure2".
    const std::map<std::string, int> kept = serverRecord("runner1");
    EXPECT_EQ(kept.at("score"), 1500);
    EXPECT_EQ(kept.at("jewel"), 20);
    EXPECT_EQ(kept.at("rhinoCounter"), 3);
    EXPECT_EQ(kept.at("slowDownCounter"), 7);
    EXPECT_EQ(kept.at("adventure2"), 1);
    EXPECT_EQ(kept.at("transfered"), 1);
    EXPECT_FALSE(game::online::unsentRecord(store));
}

TEST_P(TransferFlow, ADeviceTransfersOnlyOnce) {
    const auto creator = signedInDevice("runner1");
    const auto creator2 = signedInDevice("runner2");
    const auto device = newDevice();
    makeRichGuest(device->store());
    // This sign-in uses up the device's one transfer. The guest keys stay filled, so only the
    // device's flag can hold back a second transfer below.
    ASSERT_TRUE(signIn(*device, "runner1").transferred);

    proxy->clear();
    const SignInResult second = signIn(*device, "runner2");
    EXPECT_EQ(second.outcome, SignInOutcome::applied);
    EXPECT_FALSE(second.transferred);
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"});
    // Score1 held 1500 from runner1 until this sign-in, so 0 shows that the download replaced the
    // previous account's value.
    EXPECT_EQ(device->store().getInt("Score1"), 0) << "runner2's own record";
    EXPECT_EQ(device->store().getInt("jewelScore1"), 20);
    // A sign-in without a transfer sends no write-back, so runner2 stays open to a guest from some
    // other device.
    EXPECT_EQ(serverRecord("runner2").at("transfered"), 0);
}

TEST_P(TransferFlow, AnAccountReceivesGuestProgressOnlyOnce) {
    const auto creator = signedInDevice("runner1");
    const auto first = newDevice();
    makeRichGuest(first->store());
    ASSERT_TRUE(signIn(*first, "runner1").transferred);

    // Another device that never transferred: runner1 already has "transfered" = 1.
    const auto second = newDevice();
    makeFreshGuest(second->store());
    // The guest's 7000 is above the account's 1500, so a transfer made by mistake would show in
    // Score1 even if the larger value were kept.
    second->store().setInt("Score", 7000);
    const SignInResult result = signIn(*second, "runner1");
    EXPECT_EQ(result.outcome, SignInOutcome::applied);
    EXPECT_FALSE(result.transferred);
    EXPECT_EQ(second->store().getInt("Score1"), 1500);
    // A transfer the account turns down does not count against the device; its flag changes only
    // when progress is really carried over.
    EXPECT_EQ(second->store().getInt("firstTimeEverplayed"), 0);

    // So that device can still carry its guest into a fresh account later.
    const auto creator3 = signedInDevice("runner3");
    const SignInResult later = signIn(*second, "runner3");
    EXPECT_TRUE(later.transferred);
    EXPECT_EQ(second->store().getInt("Score1"), 7000);
    EXPECT_EQ(serverRecord("runner3").at("score"), 7000);
}

// The account is closed here without any guest progress: an ordinary end-of-run upload is enough.
// The score of 12 is far below the guest's 1500, so a wrongly allowed transfer would be noticed.
TEST_P(TransferFlow, AnyFullWriteBackClosesTheAccountToTransfers) {
    const auto owner = signedInDevice("runner1");
    owner->store().setInt("Score1", 12);
    bool succeeded = false;
    ASSERT_TRUE(owner->run(game::online::writeBack(owner->link(), protocol::WriteBackOrder::endOfRun, &succeeded)));
    ASSERT_TRUE(succeeded);
    const auto device = newDevice();
    makeRichGuest(device->store());
    EXPECT_FALSE(signIn(*device, "runner1").transferred);
    EXPECT_EQ(device->store().getInt("Score1"), 12);
}

// No separate sign-in is made here: creating the account also opens it, and that step carries the
// guest progress and uses up both the device's and the account's single transfer.
TEST_P(TransferFlow, AFreshAccountCreatedOnANeverTransferredDeviceStartsWithItsGuestProgress) {
    const auto device = newDevice();
    makeRichGuest(device->store());
    ASSERT_TRUE(createFromDevice(*device, "runner1"));
    ASSERT_TRUE(device->settle());
    EXPECT_EQ(device->store().getInt("Score1"), 1500);
    EXPECT_EQ(device->store().getInt("firstTimeEverplayed"), 1);
    EXPECT_EQ(serverRecord("runner1").at("score"), 1500);
    EXPECT_EQ(serverRecord("runner1").at("transfered"), 1);
}

// After creation the transfer's write-back tests the network first; with none
// it is not sent, and the next download sends it before anything else.
TEST_P(TransferFlow, AnOfflineTransferAfterCreationIsSentWithTheNextDownload) {
    const auto device = newDevice();
    makeRichGuest(device->store());
    bool created = false;
    // Creation and opening are run as separate steps so that the network can be switched off
    // between them; the user name is therefore stored by hand.
    ASSERT_TRUE(device->run(game::online::createAccount(device->link(), "runner1", "Peru", "secret12", created)));
    ASSERT_TRUE(created);
    device->store().setString("userNamePref", "runner1");
    device->setOffline(true);
    proxy->clear();
    log.clear();
    SignInResult opened;
    ASSERT_TRUE(device->run(game::online::openCreatedAccount(device->link(), "runner1", opened)));
    ASSERT_TRUE(device->settle());
    EXPECT_EQ(opened.outcome, SignInOutcome::applied);
    EXPECT_TRUE(opened.transferred);
    EXPECT_TRUE(opened.writeBackOffline);
    EXPECT_TRUE(log.contains("Error. Check internet connection!"));
    EXPECT_EQ(proxy->paths(), Names{"userlogdb.php"}) << "the download itself makes no test";
    // The device's transfer is spent although the server still has a score of 0. From here on the
    // progress depends on the Score1 key and the unsent mark, which the next refresh picks up.
    EXPECT_EQ(device->store().getInt("firstTimeEverplayed"), 1);
    EXPECT_TRUE(game::online::isUnsent(device->store(), "runner1"));
    EXPECT_EQ(serverRecord("runner1").at("score"), 0);

    device->setOffline(false);
    game::online::RefreshOutcome outcome = game::online::RefreshOutcome::notDone;
    ASSERT_TRUE(device->run(game::online::refreshRecord(device->link(), {}, outcome)));
    EXPECT_EQ(outcome, game::online::RefreshOutcome::applied);
    // Had the download come first and been applied, the server's 0 would have replaced the 1500
    // before it was ever uploaded.
    EXPECT_EQ(device->store().getInt("Score1"), 1500);
    EXPECT_EQ(serverRecord("runner1").at("score"), 1500);
    EXPECT_EQ(serverRecord("runner1").at("transfered"), 1);
}

// Each TEST_P above runs once for every entry in backends, so an expectation has to hold for all
// of them.
INSTANTIATE_TEST_SUITE_P(Backends, TransferFlow, ::testing::ValuesIn(backends), backendName);

}  // namespace
}  // namespace onlinetest
