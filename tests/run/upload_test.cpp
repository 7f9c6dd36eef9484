// The account's upload of its whole record at the end of a run, against a
// real HTTP server on loopback.

#include <chrono>
#include <string>
#include <vector>

#include "online/server_link.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_module.h"
#include "platform/net/reachability.h"
#include "run_test_support.h"
#include "support/logged_errors.h"
#include "support/recording_server.h"

namespace run_test {
namespace {

using test_support::decodeForm;
using test_support::Fields;
using test_support::RecordingServer;

// Runs the scene with a real HTTP client and server link, so that a death or a restart sends a
// form which a local recording server keeps for comparison. Replies are handled on the engine's
// frames, so a test must alternate between waiting on the network and running frames. The engine
// belongs to the base class and outlives the members here, which is why the destructor shuts it
// down while the link and client it points to still exist.
class Upload : public RunSceneTest {
protected:
    Upload() : link(http, store, reachability, server.base()) {
        engine.provide<game::online::ServerLink>(&link);
    }
    ~Upload() override { engine.shutdown(); }

    void signedIn() {
        store.setInt("asGuest", 0);
        // The space in the name makes the upload's form encoding matter: it must decode to the
        // same text.
        store.setString("userNamePref", "ann k");
        store.setString("sessionToken", "tok-7");
        const std::pair<const char*, int> keys[] = {
            {"Score1", 1234},          {"jewelScore1", 17},         {"bestdistanceCounter1", 5},
            {"challenge1online", 21111}, {"challenge2online", 11112}, {"challenge3online", 11111},
            {"challenge4online", 11111}, {"challenge5online", 11111}, {"challenge6online", 11111},
            {"challenge7online", 12111}, {"world1online", 1},         {"world2online", 0},
            {"world3online", 1},       {"world4online", 0},         {"character1online", 1},
            {"character2online", 0},   {"character3online", 1},     {"extraMagnetonline", 1},
            {"extraSuperonline", 0},   {"slowDownCounteronline", 4}, {"rhinoCounteronline", 2}};
        for (const auto& [key, value] : keys) store.setInt(key, value);
    }

    // Frames until the server has `count` bodies (bounded in count and time).
    std::vector<std::string> waitForBodies(std::size_t count) {
        // Each round waits briefly for the network, then runs the frame on which the client is
        // polled. The loop also ends after 400 rounds, so callers must check the size they get
        // back. The count is of all bodies since the server started, not of new ones.
        for (int i = 0; i < 400 && server.forms().size() < count; ++i) {
            http.waitForActivity(std::chrono::milliseconds(5));
            frames(1);
        }
        return server.forms();
    }

    // Declaration order matters: the link takes the server's address and references to the client
    // and reachability, so it is built after them and destroyed before them.
    RecordingServer server;
    platform::net::HttpClient http;
    platform::net::Reachability reachability;
    game::online::ServerLink link;
    // The HTTP client's turn in the frame, as the app gives it: just before the tasks.
    platform::net::NetModule polling{engine, http, reachability};
};

TEST_F(Upload, TheResultsOfAnAccountSendTheWholeRecordInTheEndOfRunOrder) {
    signedIn();
    loadRun();
    frames(300);  // 20 m: a new best distance
    platform::log::Capture log;
    dieByBear();
    const std::vector<std::string> bodies = waitForBodies(1);
    // Stops the test here if nothing arrived, since bodies[0] is read below.
    ASSERT_EQ(bodies.size(), 1u);
    // The stored best was 5, so a distance of 20 shows that the new best is saved before the
    // record is put together.
    const Fields expected = {
        {"name", "ann k"},          {"distance", "20"},          {"score", "1234"},         {"jewel", "17"},
        {"transfered", "1"},        {"challenge1", "21111"},     {"challenge2", "11112"},   {"challenge3", "11111"},
        {"challenge4", "11111"},    {"challenge5", "11111"},     {"challenge6", "11111"},   {"challenge7", "12111"},
        {"adventure1", "1"},        {"adventure2", "0"},         {"adventure3", "1"},       {"adventure4", "0"},
        {"character1", "1"},        {"character2", "0"},         {"character3", "1"},       {"powerup1", "1"},
        {"powerup2", "0"},          {"slowDownCounter", "4"},    {"rhinoCounter", "2"},     {"token", "tok-7"}};
    EXPECT_EQ(decodeForm(bodies[0]), expected);
    // The server has the body before the client has handled the reply, so the success message may
    // need some more frames.
    for (int i = 0; i < 50 && !log.contains("done write"); ++i) frames(1);
    EXPECT_TRUE(log.contains("done write"));
}

TEST_F(Upload, AnAccountsRestartSendsTheRecordBeforeTheSceneGoes) {
    signedIn();
    loadRun();
    frames(60);
    dieByBear();
    // The results send the first record; waiting for it here leaves the second body below to the
    // restart alone.
    ASSERT_EQ(waitForBodies(1).size(), 1u);
    playFor(2.5);
    platform::invokeGuarded(player(), "onClick", [&] { player().restartScene(); });
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
    EXPECT_EQ(waitForBodies(2).size(), 2u);
}

TEST_F(Upload, AGuestUploadsNothing) {
    loadRun();
    frames(60);
    dieByBear();
    playFor(2.5);
    platform::invokeGuarded(player(), "onClick", [&] { player().restartScene(); });
    frames(1);
    // There is no body to wait for, so a fixed 20 rounds give a stray request time to show up.
    for (int i = 0; i < 20; ++i) {
        http.waitForActivity(std::chrono::milliseconds(5));
        frames(1);
    }
    EXPECT_TRUE(server.forms().empty());
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(Upload, AFailedUploadIsLoggedAndTheStoreKeepsTheRun) {
    signedIn();
    // A server that answers with an error.
    game::online::ServerLink broken(http, store, reachability, server.base() + "/missing");
    engine.provide<game::online::ServerLink>(&broken);
    loadRun();
    frames(300);
    platform::log::Capture log;
    dieByBear();
    for (int i = 0; i < 400 && !log.contains("didnt write"); ++i) {
        http.waitForActivity(std::chrono::milliseconds(5));
        frames(1);
    }
    EXPECT_TRUE(log.contains("didnt write"));
    // 300 frames are 5 s, or 20 m: the new best is stored locally even though the upload failed.
    EXPECT_EQ(store.getInt("bestdistanceCounter1"), 20);
    EXPECT_EQ(store.getInt("Score1"), 1234);
    // broken is destroyed at the end of this body, before the fixture shuts the engine down, so
    // the engine must not keep pointing to it.
    engine.provide<game::online::ServerLink>(&link);
}

// Uses the plain run fixture because Upload's constructor would provide a link.
TEST_F(RunSceneTest, WithoutAServerLinkTheUploadSaysSoAndTheRunGoesOn) {
    const test_support::ExpectLoggedError expect("no game server link");
    store.setInt("asGuest", 0);
    loadRun();
    frames(60);
    platform::log::Capture log;
    dieByBear();
    // No frames are run in between: both messages are already logged when dieByBear returns.
    EXPECT_TRUE(log.contains("no game server link"));
    EXPECT_TRUE(log.contains("didnt write"));
    EXPECT_TRUE(shown("gameOverPanel"));
}

}  // namespace
}  // namespace run_test
