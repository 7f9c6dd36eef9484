// The shop on its rig scene: a guest's exchange in the guest keys, and an
// account's purchase against the real runner-server (through the recording
// proxy, which shows what was sent and can refuse or rewrite a request).

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hub/shop/shop_rig.h"
#include "online/online_test_support.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "support/logged_errors.h"
#include "support/refusing_port.h"

namespace shop_test {
namespace {

using onlinetest::KeyValues;
using onlinetest::SeenRequest;

// Buys shop items on the rig scene, first as a guest, then as a signed-in account, and checks the
// stored totals, messages and buttons. A guest's purchase is decided from the device's own keys.
// An account's purchase downloads the server's record, decides on those points, sends the new
// totals and takes them over once the write is answered; meanwhile the item's button is hidden.
// Account tests therefore fill the server with serverHolds(), set the rig's keys with
// signedInRig(), and wait with settle() before they compare the results.
constexpr const char* shopWritePath = "updateresultdb2.php";
constexpr const char* recordPath = "userlogdb.php";

// The names are those of the panel's objects, which the rig looks up by name, so a name missing in
// the scene makes it throw. The return after the switch covers a value outside the enumeration.
const char* buttonOf(ShopItem item) {
    switch (item) {
        case ShopItem::diamonds: return "buyButton";
        case ShopItem::rhinoRides: return "buyButtonRhino";
        case ShopItem::slowDowns: return "buyButtonTime";
    }
    return "buyButton";
}

// The buy operation of an item, as its button (or the console's `call`) runs it.
void buy(ShopRig& rig, ShopItem item) {
    switch (item) {
        case ShopItem::diamonds: rig.shop().buyDiamonds(); return;
        case ShopItem::rhinoRides: rig.shop().buyrhino(); return;
        case ShopItem::slowDowns: rig.shop().buyTime(); return;
    }
}

// --- A guest --------------------------------------------------------------------

struct GuestCase {
    const char* what;
    ShopScene scene;
    ShopItem item;
    int points;
    const char* countKey;
    int count;
    int pointsAfter;
    int countAfter;
    const char* error;  // an error the store's values must log, or none
};

TEST(ShopAsGuest, ThousandPointsBuyAnItemAndFewerBuyNothing) {
    // The price is 1000 points. Row one goes from 1000 to 0 points and from 7 to 57 diamonds; row
    // three from 2500 to 1500 points and from 1 to 4 rides. In the last row INT_MAX - 1 plus 3
    // rides would overflow an int, so the purchase is refused and the points stay at 5000.
    const GuestCase cases[] = {
        {"exactly 1000 points buy 50 diamonds", ShopScene::hub, ShopItem::diamonds, 1000, "jewelScore", 7, 0, 57,
         nullptr},
        {"999 points buy nothing", ShopScene::hub, ShopItem::diamonds, 999, "jewelScore", 7, 999, 7, nullptr},
        {"rhino rides on the main page", ShopScene::mainPage, ShopItem::rhinoRides, 2500, "rhinoCounter", 1, 1500, 4,
         nullptr},
        {"slow-downs", ShopScene::hub, ShopItem::slowDowns, 1000, "slowDownCounter", 0, 0, 3, nullptr},
        {"points below zero never buy", ShopScene::hub, ShopItem::diamonds, -5, "jewelScore", 7, -5, 7, "below zero"},
        {"a count the amount would carry past the range", ShopScene::mainPage, ShopItem::rhinoRides, 5000,
         "rhinoCounter", INT_MAX - 1, 5000, INT_MAX - 1, "out of range"},
    };
    // A guest never talks to the server: any request would fail here, and be logged.
    const test_support::RefusingPort nowhere;
    for (const GuestCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig(c.scene, nowhere.baseAddress());
        platform::log::Capture log;
        rig.store.setInt(progress::key::asGuest, 1);
        rig.store.setInt("Score", c.points);
        rig.store.setInt(c.countKey, c.count);
        rig.shop().showShop();
        EXPECT_TRUE(rig.shown("shopPanel"));
        {
            // The expectation exists for rows that name an error and lasts until the end of this
            // block, so it covers the press and not the frames after it.
            std::optional<test_support::ExpectLoggedError> expected;
            if (c.error != nullptr) expected.emplace(c.error);
            ASSERT_TRUE(rig.press(buttonOf(c.item)));
        }
        rig.settle();
        const bool bought = c.pointsAfter != c.points;
        EXPECT_EQ(rig.store.getInt("Score"), c.pointsAfter);
        EXPECT_EQ(rig.store.getInt(c.countKey), c.countAfter);
        EXPECT_EQ(rig.shown("errorText1"), bought);
        EXPECT_EQ(rig.shown("errorText2"), !bought);
        EXPECT_TRUE(rig.shown(buttonOf(c.item)));
        // The capital ERROR belongs to the network and HTTP messages, so rows that log an error of
        // their own about a value pass this check as well.
        EXPECT_FALSE(log.contains("ERROR"));
    }
}

// --- An account -------------------------------------------------------------------

class ShopOfAnAccount : public onlinetest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // A skip or fatal failure in the base SetUp() ends just that function, so it has to be
        // checked here before the sign-in goes on to use the server.
        if (IsSkipped() || HasFatalFailure()) return;
        account = signedInDevice("annika");
    }

    // The server's record of the account, written from the account's own device.
    void serverHolds(const KeyValues& values) {
        // The values go through the account's own store and are written back from there. Clearing
        // the proxy and the log afterwards keeps this preparation out of what a test counts as the
        // rig's requests and messages.
        for (const auto& [key, value] : values) account->store().setInt(key, value);
        ASSERT_TRUE(onlinetest::writeBack(*account, protocol::WriteBackOrder::signInAndUnlock));
        proxy->clear();
        log.clear();
    }

    // The rig signed in to the account, its account keys as given.
    std::unique_ptr<ShopRig> signedInRig(ShopScene scene, const KeyValues& values,
                                         const std::string& serverAddress = "") {
        auto rig = std::make_unique<ShopRig>(scene, serverAddress.empty() ? address() : serverAddress);
        rig->store.setString(progress::key::userNamePref, "annika");
        // The rig does not sign in itself: it takes over the session token of the device that did
        // in SetUp(), together with the same user name.
        rig->store.setString(progress::key::sessionToken, account->store().getString(progress::key::sessionToken));
        rig->store.setInt(progress::key::asGuest, 0);
        rig->store.setInt(progress::key::alreadyLogged, 1);
        for (const auto& [key, value] : values) rig->store.setInt(key, value);
        return rig;
    }

    std::vector<SeenRequest> sent(const std::string& path) const {
        std::vector<SeenRequest> found;
        for (const SeenRequest& request : proxy->requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    std::unique_ptr<onlinetest::Device> account;
};

TEST_P(ShopOfAnAccount, IsRefusedAgainstTheServersPointsAndThenShowsThem) {
    serverHolds({{"Score1", 500}});
    // Both scenes can use the one server record because a refused purchase leaves it at 500. The
    // download replaces the device's 5000 with 500, which is short of 1000, so the refusal comes
    // before any write.
    for (const ShopScene scene : {ShopScene::hub, ShopScene::mainPage}) {
        auto rig = signedInRig(scene, {{"Score1", 5000}});
        buy(*rig, ShopItem::diamonds);
        // Hidden within the call itself, before a frame has run; that keeps the item from being
        // pressed again while the server is asked.
        EXPECT_FALSE(rig->shown("buyButton"));
        ASSERT_TRUE(rig->settle());
        EXPECT_EQ(rig->store.getInt("Score1"), 500);
        EXPECT_TRUE(rig->shown("errorText2"));
        EXPECT_FALSE(rig->shown("errorText1"));
        EXPECT_TRUE(rig->shown("buyButton"));
    }
    EXPECT_TRUE(sent(shopWritePath).empty());
}

TEST_P(ShopOfAnAccount, ARhinoPurchaseSendsTheNewTotalsAndAppliesThemAfterTheReply) {
    serverHolds({{"Score1", 4200}, {"jewelScore1", 33}, {"rhinoCounteronline", 2}, {"slowDownCounteronline", 5}});
    // What the device shows does not decide: the download does.
    auto rig = signedInRig(ShopScene::hub, {{"Score1", 100}, {"rhinoCounteronline", 0}});
    buy(*rig, ShopItem::rhinoRides);
    EXPECT_FALSE(rig->shown("buyButtonRhino"));
    ASSERT_TRUE(rig->settle());

    const std::vector<SeenRequest> writes = sent(shopWritePath);
    ASSERT_EQ(writes.size(), 1u);
    const std::string& body = writes[0].body;
    // A write carries all four totals and not just the changed ones, so the unchanged values must
    // come from the download too: 5 slow-downs and 33 diamonds here.
    EXPECT_EQ(onlinetest::fieldNames(body),
              (std::vector<std::string>{"name", "score", "rhinoCounter", "slowDownCounter", "jewel", "token"}));
    EXPECT_EQ(onlinetest::fieldValue(body, "name"), "annika");
    EXPECT_EQ(onlinetest::fieldValue(body, "score"), "3200");
    EXPECT_EQ(onlinetest::fieldValue(body, "rhinoCounter"), "5");
    EXPECT_EQ(onlinetest::fieldValue(body, "slowDownCounter"), "5");
    EXPECT_EQ(onlinetest::fieldValue(body, "jewel"), "33");

    EXPECT_EQ(
        onlinetest::readKeys(rig->store, {"Score1", "rhinoCounteronline", "slowDownCounteronline", "jewelScore1"}),
        (KeyValues{{"Score1", 3200}, {"rhinoCounteronline", 5}, {"slowDownCounteronline", 5}, {"jewelScore1", 33}}));
    const std::map<std::string, int> held = serverRecord("annika");
    EXPECT_EQ(held.at("score"), 3200);
    EXPECT_EQ(held.at("rhinoCounter"), 5);
    EXPECT_TRUE(rig->shown("errorText1"));
    EXPECT_FALSE(rig->shown("errorText2"));
    EXPECT_TRUE(rig->shown("buyButtonRhino"));
}

TEST_P(ShopOfAnAccount, AFailedWriteShowsTheFailureAndTheButtonAndChargesNothing) {
    serverHolds({{"Score1", 3000}, {"jewelScore1", 20}, {"rhinoCounteronline", 3}, {"slowDownCounteronline", 3}});
    auto rig = signedInRig(ShopScene::mainPage, {{"Score1", 3000}});
    const KeyValues asDownloaded = {
        {"Score1", 3000}, {"jewelScore1", 20}, {"rhinoCounteronline", 3}, {"slowDownCounteronline", 3}};
    for (const ShopItem item : {ShopItem::diamonds, ShopItem::rhinoRides, ShopItem::slowDowns}) {
        SCOPED_TRACE(buttonOf(item));
        // Refuses one write and is armed again for each item. The download before it goes through,
        // so the failure comes after the purchase was decided but before it is applied.
        proxy->refuse(shopWritePath, 1, 503);
        buy(*rig, item);
        ASSERT_TRUE(rig->settle());
        EXPECT_TRUE(rig->shown("errorText2"));
        EXPECT_FALSE(rig->shown("errorText1"));
        EXPECT_TRUE(rig->shown(buttonOf(item)));
        EXPECT_EQ(
            onlinetest::readKeys(rig->store, {"Score1", "jewelScore1", "rhinoCounteronline", "slowDownCounteronline"}),
            asDownloaded);
    }
    EXPECT_EQ(serverRecord("annika").at("score"), 3000);
    // The next press buys once, from what the server holds.
    buy(*rig, ShopItem::diamonds);
    // The refusals are used up, so this write gets through: 3000 - 1000 = 2000 points and 20 + 50
    // = 70 diamonds, charged once despite the three failed tries.
    ASSERT_TRUE(rig->settle());
    EXPECT_EQ(rig->store.getInt("Score1"), 2000);
    EXPECT_EQ(rig->store.getInt("jewelScore1"), 70);
    EXPECT_EQ(serverRecord("annika").at("score"), 2000);
}

struct DownloadCase {
    const char* what;
    std::function<void(onlinetest::RecordingProxy&, ShopRig&)> arrange;
    bool refusingServer;  // a port that refuses every connection instead of the proxy
    bool failureShown;
    // False in one row only: when the record lacks a challenge code the button stays hidden,
    // although the purchase is no longer under way.
    bool buttonShown;
    int pointsAfter;  // the device held 5000, the server 2000
    const char* logged;
};

TEST_P(ShopOfAnAccount, ADownloadThatFailsBuysNothing) {
    serverHolds({{"Score1", 2000}});
    const test_support::RefusingPort refusing;
    auto withoutChallenge3 = [](const std::string& body) {
        nlohmann::json record = nlohmann::json::parse(body);
        record.erase("challenge3");
        return record.dump();
    };
    // Each row breaks the download in another way: no network, no connection, a bad status, an
    // empty body and a faulty record. Only the last gets as far as storing points, which is why it
    // ends with the server's 2000 instead of the device's 5000.
    const DownloadCase cases[] = {
        {"no network", [](auto&, ShopRig& rig) { rig.setOffline(true); }, false, true, true, 5000,
         "Error. Check internet connection!"},
        {"a network error", [](auto&, ShopRig&) {}, true, true, true, 5000,
         "---------------- ERROR network----------------"},
        {"an HTTP error", [](onlinetest::RecordingProxy& p, ShopRig&) { p.refuse(recordPath, 1, 500); }, false, false,
         true, 5000, "---------------- ERROR http----------------"},
        {"an empty reply",
         [](onlinetest::RecordingProxy& p, ShopRig&) {
             p.rewriteReplies(recordPath, [](const std::string&) { return std::string(); });
         },
         false, false, true, 5000, "---------------- NO DATA ----------------"},
        // The totals come before the faulty field and stay; the purchase is not decided.
        {"a record without a challenge code",
         [&](onlinetest::RecordingProxy& p, ShopRig&) { p.rewriteReplies(recordPath, withoutChallenge3); }, false,
         false, false, 2000, "\"challenge3\""},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto rig = signedInRig(ShopScene::hub, {{"Score1", 5000}}, c.refusingServer ? refusing.baseAddress() : "");
        c.arrange(*proxy, *rig);
        buy(*rig, ShopItem::diamonds);
        ASSERT_TRUE(rig->settle());
        EXPECT_EQ(rig->shown("errorText2"), c.failureShown);
        EXPECT_FALSE(rig->shown("errorText1"));
        EXPECT_EQ(rig->shown("buyButton"), c.buttonShown);
        EXPECT_EQ(rig->store.getInt("Score1"), c.pointsAfter);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(sent(shopWritePath).empty());
        EXPECT_FALSE(rig->shop().purchaseUnderWay(ShopItem::diamonds));
        // An empty function takes the rewriting away; left in place it would spoil the download of
        // any row that follows.
        proxy->rewriteReplies(recordPath, {});
        proxy->clear();
        log.clear();
    }
}

struct OpeningCase {
    const char* what;
    ShopScene scene;
    bool offline;
    bool httpError;
    bool requestSent;
    bool failureShown;
    bool loggedOutPanelShown;
    const char* logged;
};

TEST_P(ShopOfAnAccount, OpeningTheShopWithoutNetworkOrWithAnHttpError) {
    // The two owners differ. Offline, the hub still sends its request and shows no message, while
    // the main page shows errorText2 without sending. After an HTTP error the hub just logs, while
    // the main page also shows logginOutPanel.
    const OpeningCase cases[] = {
        {"the hub offline sends anyway and shows nothing", ShopScene::hub, true, false, true, false, false, nullptr},
        {"the main page offline shows the failure at once", ShopScene::mainPage, true, false, false, true, false,
         "Error. Check internet connection!"},
        {"the hub's HTTP error goes to the log only", ShopScene::hub, false, true, true, false, false,
         "---------------- ERROR http----------------"},
        {"the main page's HTTP error shows logginOutPanel", ShopScene::mainPage, false, true, true, false, true,
         "---------------- ERROR http----------------"},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto rig = signedInRig(c.scene, {{"Score1", 100}});
        // Set before showShop(), as the main page checks the network within that call.
        rig->setOffline(c.offline);
        if (c.httpError) proxy->refuse(recordPath, 1, 500);
        rig->shop().showShop();
        EXPECT_TRUE(rig->shown("shopPanel"));
        EXPECT_EQ(rig->shown("errorText2"), c.failureShown);  // before any frame
        ASSERT_TRUE(rig->settle());
        EXPECT_EQ(!sent(recordPath).empty(), c.requestSent);
        EXPECT_EQ(rig->shown("errorText2"), c.failureShown);
        EXPECT_FALSE(rig->shown("errorText1"));
        // The hub's rig has no logginOutPanel, and looking it up there would throw.
        if (c.scene == ShopScene::mainPage) {
            EXPECT_EQ(rig->shown("logginOutPanel"), c.loggedOutPanelShown);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        proxy->clear();
        log.clear();
    }
}

TEST_P(ShopOfAnAccount, OpeningTheShopKeepsTheTwoOnlineCounters) {
    serverHolds({{"Score1", 7000},
                 {"jewelScore1", 80},
                 {"world2online", 1},
                 {"challenge4online", 21111},
                 {"rhinoCounteronline", 9},
                 {"slowDownCounteronline", 8}});
    // The four keys set here differ from the server's, so each result tells where it came from: 1
    // rhino ride and 2 slow-downs are the device's, while 7000 points and 80 diamonds are the
    // server's.
    auto rig = signedInRig(
        ShopScene::hub, {{"Score1", 10}, {"jewelScore1", 1}, {"rhinoCounteronline", 1}, {"slowDownCounteronline", 2}});
    rig->shop().showShop();
    ASSERT_TRUE(rig->settle());
    EXPECT_EQ(onlinetest::readKeys(rig->store, {"Score1", "jewelScore1", "world2online", "challenge4online",
                                                "rhinoCounteronline", "slowDownCounteronline"}),
              (KeyValues{{"Score1", 7000},
                         {"jewelScore1", 80},
                         {"world2online", 1},
                         {"challenge4online", 21111},
                         {"rhinoCounteronline", 1},
                         {"slowDownCounteronline", 2}}));
    EXPECT_FALSE(rig->shown("errorText1"));
    EXPECT_FALSE(rig->shown("errorText2"));
    // The close button is the owner's.
    ASSERT_TRUE(rig->press("shopCloseButton"));
    EXPECT_FALSE(rig->shown("shopPanel"));
}

TEST_P(ShopOfAnAccount, PressesDuringAPurchaseBuyOnceAndOtherItemsQueue) {
    serverHolds({{"Score1", 5000}, {"jewelScore1", 20}, {"rhinoCounteronline", 3}});
    auto rig = signedInRig(ShopScene::hub, {{"Score1", 5000}});
    // Within one frame, as quick taps (or a script's calls) would come.
    rig->shop().buyDiamonds();
    // While the first diamond purchase is under way this call and excuteBuy() add nothing.
    // buyrhino() is for another item, so it waits its turn and then buys.
    rig->shop().buyDiamonds();
    rig->shop().excuteBuy();
    rig->shop().buyrhino();
    ASSERT_TRUE(rig->settle());
    // Two writes: 5000 to 4000 points for the diamonds, then 4000 to 3000 for the rides. Had the
    // second started from the old 5000, the points would end at 4000.
    EXPECT_EQ(sent(shopWritePath).size(), 2u);
    EXPECT_EQ(onlinetest::readKeys(rig->store, {"Score1", "jewelScore1", "rhinoCounteronline"}),
              (KeyValues{{"Score1", 3000}, {"jewelScore1", 70}, {"rhinoCounteronline", 6}}));
    const std::map<std::string, int> held = serverRecord("annika");
    EXPECT_EQ(held.at("score"), 3000);
    EXPECT_EQ(held.at("jewel"), 70);
    EXPECT_EQ(held.at("rhinoCounter"), 6);
}

struct DirectWriteCase {
    const char* what;
    int points;
    bool offline;
    const char* logged;
};

TEST_P(ShopOfAnAccount, AWriteStartedByAControlNeedsTheNetworkAndThePoints) {
    const DirectWriteCase cases[] = {
        // It would send the points below zero.
        {"400 points", 400, false, nullptr},
        {"no network", 3000, true, "Error. Check internet connection!"},
    };
    for (const DirectWriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto rig = signedInRig(ShopScene::mainPage, {{"Score1", c.points}, {"slowDownCounteronline", 3}});
        rig->setOffline(c.offline);
        // Called without a buy operation before them, so no download has refreshed the points and
        // each write has to check the device's own 400 or 3000. With 400 a write would send 400 -
        // 1000 = -600.
        rig->shop().writeTotheFile();
        rig->shop().writeTotheFileTime();
        ASSERT_TRUE(rig->settle());
        EXPECT_TRUE(sent(shopWritePath).empty());
        EXPECT_TRUE(rig->shown("errorText2"));
        EXPECT_TRUE(rig->shown("buyButton"));
        EXPECT_TRUE(rig->shown("buyButtonTime"));
        EXPECT_EQ(onlinetest::readKeys(rig->store, {"Score1", "slowDownCounteronline"}),
                  (KeyValues{{"Score1", c.points}, {"slowDownCounteronline", 3}}));
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

// Runs each TEST_P above once for every entry of onlinetest::backends; without it the account
// tests would not run at all.
INSTANTIATE_TEST_SUITE_P(Backends, ShopOfAnAccount, ::testing::ValuesIn(onlinetest::backends), onlinetest::backendName);

}  // namespace
}  // namespace shop_test
