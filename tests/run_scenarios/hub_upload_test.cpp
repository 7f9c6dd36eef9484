// A signed-in account's unlock in the hub reaches the real game server: the
// runner, headless, pointed at a runner-server child over a fresh database,
// buys the cave, and the account's record on the server then holds the world
// and the points left.

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>

#include "run_scenarios/online_rig.h"
#include "run_scenarios/runner_session.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace hub_upload {

constexpr const char* accountName = "hubrunner";
constexpr const char* accountPassword = "acorn2024";

nlohmann::json recordOnServer(httplib::Client& client, const std::string& token) {
    const httplib::Result reply = client.Post("/userlogdb.php", httplib::Params{{"name", accountName}, {"token", token}});
    if (!reply || reply->status != 200 || reply->body.empty()) return {};
    return nlohmann::json::parse(reply->body);
}

TEST(HubUnlockUpload, AnAccountsWorldPurchaseReachesTheServer) {
    test_support::TestDatabase database("sqlite");
    test_support::ServerProcess server(database.address());
    ASSERT_TRUE(server.running()) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    const std::string token =
        run_scenarios::createAccountOnServer(server.port(), accountName, accountPassword, {0, 20, 3, 3});
    ASSERT_FALSE(token.empty()) << server.log();

    run_scenarios::RunnerSession game({"--server", server.baseAddress()});
    game.command("load main");
    game.setPref("asGuest", 0);
    game.setPref("alreadyLogged", 1);
    game.setPref("Score1", 1250);
    game.command(std::string("pref sets userNamePref ") + accountName);
    game.command("pref sets sessionToken " + token);
    game.command("load start");
    game.frames(2);
    // The cave's tile is the third on the strip.
    game.command("pointer down 1700 350");
    game.command("pointer move 820 350");
    game.command("pointer up 820 350");
    game.frames(200);
    ASSERT_EQ(game.pref("selectedworld"), 2);
    game.click("startButton");
    game.click("buyworld1");
    EXPECT_EQ(game.pref("world2online"), 1);
    EXPECT_EQ(game.pref("Score1"), 250);

    for (int i = 0; i < 300 && game.log().find("done write") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.frames(1);
    }
    ASSERT_NE(game.log().find("done write"), std::string::npos) << game.log();
    const nlohmann::json record = recordOnServer(client, token);
    EXPECT_EQ(record.value("adventure2", -1), 1) << record.dump();
    EXPECT_EQ(record.value("score", -1), 250);
    EXPECT_EQ(record.value("adventure1", -1), 0);
}

}  // namespace hub_upload
