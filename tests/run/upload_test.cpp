// The account's upload of its whole record at the end of a run, against a
// real HTTP server on loopback.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "online/server_link.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "run_test_support.h"

namespace run_test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The game server's write-back endpoint, keeping every form it was sent.
class RecordingServer {
public:
    RecordingServer() {
        server_.Post("/usersupdatedb2.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(request.body);
            response.set_content("", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bounded: a server that cannot start fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        server_.stop();
        thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> bodies() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
};

// The HTTP client's turn in the frame, as the app gives it one: just before
// the tasks, so a reply resumes its task in the same frame.
class HttpPolling : public platform::EngineModule {
public:
    explicit HttpPolling(platform::net::HttpClient& http) : http_(http) {}
    void beforeTasks(platform::Engine&) override { http_.poll(); }

private:
    platform::net::HttpClient& http_;
};

Fields decodeForm(const std::string& body) {
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), false),
                            equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), false));
        start = end + 1;
    }
    return fields;
}

class Upload : public RunSceneTest {
protected:
    Upload() : link(http, store, reachability, server.base()), polling(http) {
        engine.addModule(polling);
        engine.provide<game::online::ServerLink>(&link);
    }
    ~Upload() override {
        engine.shutdown();
        engine.removeModule(polling);
    }

    void signedIn() {
        store.setInt("asGuest", 0);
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
        for (int i = 0; i < 400 && server.bodies().size() < count; ++i) {
            http.waitForActivity(std::chrono::milliseconds(5));
            frames(1);
        }
        return server.bodies();
    }

    RecordingServer server;
    platform::net::HttpClient http;
    platform::net::Reachability reachability;
    game::online::ServerLink link;
    HttpPolling polling;
};

TEST_F(Upload, TheResultsOfAnAccountSendTheWholeRecordInTheEndOfRunOrder) {
    signedIn();
    loadRun();
    frames(300);  // 20 m: a new best distance
    platform::log::Capture log;
    dieByBear();
    const std::vector<std::string> bodies = waitForBodies(1);
    ASSERT_EQ(bodies.size(), 1u);
    const Fields expected = {
        {"name", "ann k"},          {"distance", "20"},          {"score", "1234"},         {"jewel", "17"},
        {"transfered", "1"},        {"challenge1", "21111"},     {"challenge2", "11112"},   {"challenge3", "11111"},
        {"challenge4", "11111"},    {"challenge5", "11111"},     {"challenge6", "11111"},   {"challenge7", "12111"},
        {"adventure1", "1"},        {"adventure2", "0"},         {"adventure3", "1"},       {"adventure4", "0"},
        {"character1", "1"},        {"character2", "0"},         {"character3", "1"},       {"powerup1", "1"},
        {"powerup2", "0"},          {"slowDownCounter", "4"},    {"rhinoCounter", "2"},     {"token", "tok-7"}};
    EXPECT_EQ(decodeForm(bodies[0]), expected);
    for (int i = 0; i < 50 && !log.contains("done write"); ++i) frames(1);
    EXPECT_TRUE(log.contains("done write"));
}

TEST_F(Upload, AnAccountsRestartSendsTheRecordBeforeTheSceneGoes) {
    signedIn();
    loadRun();
    frames(60);
    dieByBear();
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
    for (int i = 0; i < 20; ++i) {
        http.waitForActivity(std::chrono::milliseconds(5));
        frames(1);
    }
    EXPECT_TRUE(server.bodies().empty());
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
    EXPECT_EQ(store.getInt("bestdistanceCounter1"), 20);
    EXPECT_EQ(store.getInt("Score1"), 1234);
    engine.provide<game::online::ServerLink>(&link);
}

TEST_F(RunSceneTest, WithoutAServerLinkTheUploadSaysSoAndTheRunGoesOn) {
    store.setInt("asGuest", 0);
    loadRun();
    frames(60);
    platform::log::Capture log;
    dieByBear();
    EXPECT_TRUE(log.contains("no game server link"));
    EXPECT_TRUE(log.contains("didnt write"));
    EXPECT_TRUE(shown("gameOverPanel"));
}

}  // namespace
}  // namespace run_test
