// An account's purchase whose scene is left before the server's reply, played
// through the real runner against a runner-server child: the proxy in front of
// the server holds the write's reply back (the server has already stored the
// new totals) while the player goes to the other scene, then lets it through.
// The purchase must reach the device once: neither lost with the scene that
// asked for it, nor charged again when a download of the record came first.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "online/recording_proxy.h"
#include "run_scenarios/online_rig.h"
#include "run_scenarios/runner_session.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace shop_leaving_scenarios {
namespace {

using run_scenarios::RunnerSession;

constexpr const char* buyer = "leaver";
constexpr const char* shopWritePath = "updateresultdb2.php";
constexpr const char* downloadPath = "userlogdb.php";

// The replies of one path, kept at the proxy until released: the server has
// answered, the game has not heard it yet.
class HeldReplies {
public:
    void holdAt(onlinetest::RecordingProxy& proxy, const std::string& path) {
        proxy.rewriteReplies(path, [this](std::string body) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            return body;
        });
    }
    int arrived() {
        const std::lock_guard lock(mutex_);
        return arrived_;
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false;
};

// The component that owns the scene's shop.
std::string ownerIn(const std::string& scene) { return scene == "start" ? "repeatingBGStart" : "mainPageScript"; }

// Frames (with short pauses for the HTTP client's thread) until `done`.
bool framesUntil(RunnerSession& game, const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.frames(2);
    }
    return done();
}

class LeavingTheShop : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.log(); }
    // The proxy's handler may still wait for the release: let it go before the proxy stops.
    void TearDown() override {
        if (held) held->release();
        proxy.reset();
    }

    // A new account holding these totals on the server, a new proxy in front of
    // the server, and the shop writes' replies held there.
    void freshAccount(const std::string& name, int score, int jewel, int rhino, int slow) {
        if (held) held->release();
        proxy = std::make_unique<onlinetest::RecordingProxy>(server.port());
        held = std::make_unique<HeldReplies>();
        held->holdAt(*proxy, shopWritePath);
        account = name;
        token = run_scenarios::createAccountOnServer(server.port(), name, "acorn2024", {score, jewel, rhino, slow});
        ASSERT_FALSE(token.empty()) << server.log();
    }

    std::unique_ptr<RunnerSession> signedIn(const std::string& scene,
                                            const std::vector<std::pair<std::string, int>>& keys) {
        auto game = std::make_unique<RunnerSession>(std::vector<std::string>{"--server", proxy->baseAddress()});
        game->command("load main");
        game->setPref("asGuest", 0);
        game->setPref("alreadyLogged", 1);
        game->command("pref sets userNamePref " + account);
        game->command("pref sets sessionToken " + token);
        for (const auto& [key, value] : keys) game->setPref(key, value);
        game->command("load " + scene);
        game->frames(2);
        return game;
    }

    int answered(const std::string& path) const {
        int count = 0;
        for (const onlinetest::SeenRequest& request : proxy->requests())
            if (request.path == path) ++count;
        return count;
    }

    test_support::TestDatabase database{"sqlite"};
    test_support::ServerProcess server{database.address()};
    std::unique_ptr<onlinetest::RecordingProxy> proxy;
    std::unique_ptr<HeldReplies> held;
    std::string account;
    std::string token;
};

struct Leaving {
    const char* from;
    const char* to;
    const char* button;
    const char* countKey;
    int countBefore;
    int countAfter;
    // In the new scene the player opens the shop while the reply is still held:
    // its download brings the server's new points (the counters keep the device's).
    bool downloadFirst;
};

TEST_F(LeavingTheShop, APurchaseWhoseReplyComesInTheNextSceneIsAppliedOnce) {
    const Leaving cases[] = {
        {"start", "main", "buyButtonRhino", "rhinoCounteronline", 2, 5, false},
        {"main", "start", "buyButton", "jewelScore1", 20, 70, false},
        {"start", "main", "buyButtonRhino", "rhinoCounteronline", 2, 5, true},
        {"main", "start", "buyButtonTime", "slowDownCounteronline", 4, 7, true},
    };
    int n = 0;
    for (const Leaving& c : cases) {
        const std::string where =
            std::string(c.from) + " -> " + c.to + ", " + c.button + (c.downloadFirst ? ", a download first" : "");
        SCOPED_TRACE(where);
        freshAccount(buyer + std::to_string(++n), 3000, 20, 2, 4);
        auto game = signedIn(
            c.from, {{"Score1", 3000}, {"jewelScore1", 20}, {"rhinoCounteronline", 2}, {"slowDownCounteronline", 4}});
        game->command("call " + ownerIn(c.from) + ".showShop");
        ASSERT_TRUE(framesUntil(*game, [&] { return answered(downloadPath) >= 1; })) << game->log();
        game->click(c.button);
        // The server has stored the purchase; its reply waits at the proxy.
        ASSERT_TRUE(framesUntil(*game, [&] { return held->arrived() == 1; })) << game->log();
        game->command(std::string("load ") + c.to);
        game->frames(2);
        EXPECT_EQ(game->dump().scene(), c.to);
        if (c.downloadFirst) {
            const int downloads = answered(downloadPath);
            game->command("call " + ownerIn(c.to) + ".showShop");
            ASSERT_TRUE(framesUntil(*game, [&] { return answered(downloadPath) > downloads; })) << game->log();
            ASSERT_TRUE(framesUntil(*game, [&] { return game->pref("Score1") == 2000; })) << game->log();
            EXPECT_EQ(game->pref(c.countKey), c.countBefore);  // the opening keeps the device's counters
        }
        held->release();
        ASSERT_TRUE(framesUntil(*game, [&] { return game->pref(c.countKey) == c.countAfter; })) << game->log();
        game->frames(10);
        EXPECT_EQ(game->pref("Score1"), 2000);
        EXPECT_EQ(game->pref(c.countKey), c.countAfter);
        EXPECT_EQ(answered(shopWritePath), 1);

        // The shop opened again agrees with the server: nothing was lost on the way.
        const int downloads = answered(downloadPath);
        game->command("call " + ownerIn(c.to) + ".showShop");
        ASSERT_TRUE(framesUntil(*game, [&] { return answered(downloadPath) > downloads; })) << game->log();
        game->frames(10);
        EXPECT_EQ(game->pref("Score1"), 2000);
        EXPECT_EQ(game->pref(c.countKey), c.countAfter);
    }
}

}  // namespace
}  // namespace shop_leaving_scenarios
