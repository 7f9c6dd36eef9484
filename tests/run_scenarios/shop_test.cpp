// The shop in the hub and on the main page, played through the real runner: a
// guest's exchange, and an account's purchases against a runner-server child
// behind the recording proxy (which shows what was sent and can refuse a write).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/recording_proxy.h"
#include "run_scenarios/online_rig.h"
#include "run_scenarios/runner_session.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace shop_scenarios {
namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

constexpr const char* accountName = "shopper";
constexpr const char* writePath = "updateresultdb2.php";
constexpr const char* recordPath = "userlogdb.php";

// The component that owns the scene's shop.
std::string ownerOf(const std::string& scene) { return scene == "start" ? "repeatingBGStart" : "mainPageScript"; }

// Frames until the stored `key` holds `value` (a reply may take a few frames).
bool framesUntilPref(RunnerSession& game, const std::string& key, int value) {
    for (int i = 0; i < 2000; ++i) {
        if (game.pref(key) == value) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.frames(2);
    }
    return false;
}

// Frames until the button is shown again: the purchase it started has ended.
Dump framesUntilShown(RunnerSession& game, const std::string& button) {
    return run_scenarios::framesUntil(game, [&](const Dump& d) { return d.shown(button); });
}

TEST(ShopOfAGuest, ThousandPointsBuyFiftyDiamondsAndFewerBuyNothing) {
    struct Sale {
        int points;
        int pointsAfter;
        int diamondsAdded;
        const char* messageShown;
        const char* messageHidden;
    };
    for (const Sale& sale :
         {Sale{1000, 0, 50, "errorText1", "errorText2"}, Sale{999, 999, 0, "errorText2", "errorText1"}}) {
        SCOPED_TRACE(sale.points);
        RunnerSession game({}, true);
        game.command("load main");
        game.command("load start");
        game.frames(2);
        game.setPref("Score", sale.points);
        const int diamonds = game.pref("jewelScore");
        game.click("shopButton");
        game.frames(1);
        EXPECT_TRUE(game.dump().shown("shopPanel"));
        game.click("buyButton");
        game.frames(1);
        const Dump d = game.dump();
        EXPECT_EQ(game.pref("Score"), sale.pointsAfter);
        EXPECT_EQ(game.pref("jewelScore"), diamonds + sale.diamondsAdded);
        EXPECT_EQ(d.text("ScoreText"), std::to_string(sale.pointsAfter));
        EXPECT_TRUE(d.shown(sale.messageShown));
        EXPECT_FALSE(d.shown(sale.messageHidden));
        EXPECT_TRUE(d.shown("buyButton"));
    }
}

// An account on a runner-server child, reached through the recording proxy.
class ShopOfAnAccount : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.log();
        proxy = std::make_unique<onlinetest::RecordingProxy>(server.port());
    }

    // Creates the account with these totals on the server, as the creation panel does.
    void serverHolds(int score, int jewel, int rhino, int slow) {
        token = run_scenarios::createAccountOnServer(server.port(), accountName, "acorn2024", {score, jewel, rhino, slow});
        ASSERT_FALSE(token.empty()) << server.log();
    }

    // A runner signed in to the account, in `scene`, its account keys as given.
    std::unique_ptr<RunnerSession> signedIn(const std::string& scene,
                                            const std::vector<std::pair<std::string, int>>& keys,
                                            bool offline = false) {
        auto game =
            std::make_unique<RunnerSession>(std::vector<std::string>{"--server", proxy->baseAddress()}, offline);
        game->command("load main");
        game->setPref("asGuest", 0);
        game->setPref("alreadyLogged", 1);
        game->command(std::string("pref sets userNamePref ") + accountName);
        game->command("pref sets sessionToken " + token);
        for (const auto& [key, value] : keys) game->setPref(key, value);
        game->command("load " + scene);
        game->frames(2);
        return game;
    }

    std::vector<onlinetest::SeenRequest> sent(const std::string& path) const {
        std::vector<onlinetest::SeenRequest> found;
        for (const onlinetest::SeenRequest& request : proxy->requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    test_support::TestDatabase database{"sqlite"};
    test_support::ServerProcess server{database.address()};
    std::unique_ptr<onlinetest::RecordingProxy> proxy;
    std::string token;
};

TEST_F(ShopOfAnAccount, IsRefusedAgainstTheServersPointsAndThenShowsThem) {
    serverHolds(500, 20, 3, 3);
    auto game = signedIn("main", {{"Score1", 5000}});
    game->click("shopButton");
    ASSERT_TRUE(framesUntilPref(*game, "Score1", 500)) << game->log();
    // The device shows more than the server holds when the player presses buy.
    game->setPref("Score1", 5000);
    game->frames(1);
    EXPECT_EQ(game->dump().text("ScoreText2"), "5000");
    game->click("buyButton");
    EXPECT_FALSE(game->dump().shown("buyButton"));
    const Dump d = framesUntilShown(*game, "buyButton");
    game->frames(1);
    EXPECT_TRUE(d.shown("buyButton")) << game->log();
    EXPECT_TRUE(d.shown("errorText2"));
    EXPECT_FALSE(d.shown("errorText1"));
    EXPECT_EQ(game->pref("Score1"), 500);
    EXPECT_EQ(game->dump().text("ScoreText2"), "500");
    EXPECT_TRUE(sent(writePath).empty());
}

TEST_F(ShopOfAnAccount, ARhinoPurchaseSendsTheNewTotalsAndAppliesThemAfterTheReply) {
    serverHolds(4200, 33, 2, 5);
    // What the device shows does not decide the purchase: the download does.
    auto game = signedIn("start", {{"Score1", 100}, {"rhinoCounteronline", 0}});
    game->click("shopButton");
    ASSERT_TRUE(framesUntilPref(*game, "Score1", 4200)) << game->log();
    // Opening the shop takes the server's points but keeps the device's counters.
    EXPECT_EQ(game->pref("rhinoCounteronline"), 0);
    game->click("buyButtonRhino");
    const Dump d = framesUntilShown(*game, "buyButtonRhino");
    EXPECT_TRUE(d.shown("errorText1")) << game->log();
    EXPECT_FALSE(d.shown("errorText2"));

    const std::vector<onlinetest::SeenRequest> writes = sent(writePath);
    ASSERT_EQ(writes.size(), 1u);
    const std::string& body = writes[0].body;
    EXPECT_EQ(onlinetest::fieldValue(body, "name"), accountName);
    EXPECT_EQ(onlinetest::fieldValue(body, "score"), "3200");
    EXPECT_EQ(onlinetest::fieldValue(body, "rhinoCounter"), "5");
    EXPECT_EQ(onlinetest::fieldValue(body, "slowDownCounter"), "5");
    EXPECT_EQ(onlinetest::fieldValue(body, "jewel"), "33");
    EXPECT_EQ(game->pref("Score1"), 3200);
    EXPECT_EQ(game->pref("rhinoCounteronline"), 5);
    EXPECT_EQ(game->pref("slowDownCounteronline"), 5);
    EXPECT_EQ(game->pref("jewelScore1"), 33);
}

TEST_F(ShopOfAnAccount, AFailedWriteShowsTheFailureAndTheButtonAgain) {
    serverHolds(3000, 20, 3, 3);
    struct Item {
        const char* scene;
        const char* button;
    };
    for (const Item& item :
         {Item{"main", "buyButton"}, Item{"start", "buyButtonRhino"}, Item{"main", "buyButtonTime"}}) {
        SCOPED_TRACE(std::string(item.scene) + " " + item.button);
        proxy->clear();
        proxy->refuse(writePath, 1, 503);
        auto game = signedIn(item.scene, {{"Score1", 3000}});
        game->command("call " + ownerOf(item.scene) + ".showShop");
        game->click(item.button);
        const Dump d = framesUntilShown(*game, item.button);
        EXPECT_TRUE(d.shown(item.button)) << game->log();
        EXPECT_TRUE(d.shown("errorText2"));
        EXPECT_FALSE(d.shown("errorText1"));
        const std::vector<onlinetest::SeenRequest> writes = sent(writePath);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].status, 503);
        // Nothing is charged on the device: the points are the downloaded ones.
        EXPECT_EQ(game->pref("Score1"), 3000);
    }
}

TEST_F(ShopOfAnAccount, OpeningTheShopOffline) {
    serverHolds(3000, 20, 3, 3);
    struct Opening {
        const char* scene;
        bool failureShown;
        bool refreshSent;  // the hub sends its refresh anyway; the main page does not
    };
    for (const Opening& opening : {Opening{"start", false, true}, Opening{"main", true, false}}) {
        SCOPED_TRACE(opening.scene);
        proxy->clear();
        auto game = signedIn(opening.scene, {}, true);
        game->command("call " + ownerOf(opening.scene) + ".showShop");
        EXPECT_EQ(game->dump().shown("errorText2"), opening.failureShown);
        // The refresh goes out on the HTTP client's own thread: wait for the proxy
        // to see it (and, where none is due, long enough for a stray one to show).
        const Dump d = run_scenarios::framesUntil(
            *game, [&](const Dump&) { return !sent(recordPath).empty(); }, opening.refreshSent ? 10.0 : 0.5);
        EXPECT_TRUE(d.shown("shopPanel"));
        EXPECT_EQ(d.shown("errorText2"), opening.failureShown);
        EXPECT_FALSE(d.shown("errorText1"));
        EXPECT_EQ(!sent(recordPath).empty(), opening.refreshSent);
        EXPECT_EQ(run_scenarios::timesLogged(*game, "Error. Check internet connection!"), opening.failureShown ? 1 : 0);
    }
}

}  // namespace
}  // namespace shop_scenarios
