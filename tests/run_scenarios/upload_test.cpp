// An account's run uploads its whole record: when the results come, and again
// when the player restarts, with the fields in the end-of-run order. The game
// runs in this process with a game server link to a loopback test server that
// keeps every form it is sent; the run is played through the runner's console.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "online/server_link.h"
#include "platform/core/engine_module.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "run_scenarios/in_process_game.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class RecordingServer {
public:
    RecordingServer() {
        server_.Post("/usersupdatedb2.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard<std::mutex> lock(mutex_);
            forms_.push_back(request.body);
            response.set_content("", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        server_.stop();
        thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> forms() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return forms_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> forms_;
};

// The HTTP client's turn in the frame: replies reach their tasks before the tasks run.
class HttpPolling final : public platform::EngineModule {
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

class AccountUpload : public ::testing::Test {
protected:
    AccountUpload() : link_(http_, *game.store, reachability_, server.base()), polling_(http_) {
        game.engine.addModule(polling_);
        game.engine.provide<game::online::ServerLink>(&link_);
    }
    ~AccountUpload() override {
        game.engine.shutdown();
        game.engine.provide<game::online::ServerLink>(nullptr);
        game.engine.removeModule(polling_);
    }

    // Frames until the server has `count` forms, bounded in frames and time
    // (600 frames of at most 5 ms of waiting each).
    std::vector<std::string> formsOnceThere(std::size_t count) {
        for (int i = 0; i < 600 && server.forms().size() < count; ++i) {
            http_.waitForActivity(std::chrono::milliseconds(5));
            game.command("frames 1");
        }
        return server.forms();
    }

    RecordingServer server;
    run_scenarios::InProcessGame game;

private:
    platform::net::HttpClient http_;
    platform::net::Reachability reachability_;
    game::online::ServerLink link_;
    HttpPolling polling_;
};

TEST_F(AccountUpload, ARestartSendsTheWholeRecordInTheEndOfRunOrder) {
    game.command("load main");
    const std::pair<const char*, int> account[] = {
        {"asGuest", 0},           {"Score1", 310},          {"jewelScore1", 12},     {"bestdistanceCounter1", 2},
        {"challenge1online", 21111}, {"challenge2online", 11121}, {"challenge3online", 11111},
        {"challenge4online", 11111}, {"challenge5online", 11111}, {"challenge6online", 11111},
        {"challenge7online", 11112}, {"world1online", 1},   {"world2online", 0},     {"world3online", 0},
        {"world4online", 1},      {"character1online", 0},  {"character2online", 1}, {"character3online", 0},
        {"extraMagnetonline", 0}, {"extraSuperonline", 1},  {"slowDownCounteronline", 5},
        {"rhinoCounteronline", 4}, {"justStarted", 1}};
    for (const auto& [key, value] : account) game.command("pref set " + std::string(key) + " " + std::to_string(value));
    game.command("pref sets userNamePref ann k");
    game.command("pref sets sessionToken tok-31");
    game.command("pref sets runLabCourse bear@1");
    game.command("load runLab");

    // Dead at 1 s of the clock, 4 m: a new best, stored and sent with the results.
    game.command("seconds 4");
    ASSERT_EQ(formsOnceThere(1).size(), 1u);
    const auto pressed = game.command("click restartButton");
    ASSERT_TRUE(pressed.value("ok", false)) << pressed.dump();
    const std::vector<std::string> forms = formsOnceThere(2);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(game.engine.scenes().activeName(), "mainJungle") << "the forest's restart";

    const Fields expected = {
        {"name", "ann k"},       {"distance", "4"},        {"score", "310"},        {"jewel", "12"},
        {"transfered", "1"},     {"challenge1", "21111"},  {"challenge2", "11121"}, {"challenge3", "11111"},
        {"challenge4", "11111"}, {"challenge5", "11111"},  {"challenge6", "11111"}, {"challenge7", "11112"},
        {"adventure1", "1"},     {"adventure2", "0"},      {"adventure3", "0"},     {"adventure4", "1"},
        {"character1", "0"},     {"character2", "1"},      {"character3", "0"},     {"powerup1", "0"},
        {"powerup2", "1"},       {"slowDownCounter", "5"}, {"rhinoCounter", "4"},   {"token", "tok-31"}};
    EXPECT_EQ(decodeForm(forms[1]), expected);
    EXPECT_EQ(decodeForm(forms[0]), expected) << "the results sent the same record";
}

TEST_F(AccountUpload, AGuestsRestartSendsNothing) {
    game.command("load main");
    game.command("pref sets runLabCourse bear@1");
    game.command("load runLab");
    game.command("seconds 4");
    game.command("click restartButton");
    formsOnceThere(1);  // gives a form every chance to arrive
    EXPECT_TRUE(server.forms().empty());
}

}  // namespace
