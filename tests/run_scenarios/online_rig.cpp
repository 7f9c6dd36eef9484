/*
 * Plays the main page's account steps against a real server and waits for their results. The rig
 * starts the server over its database and then a runner given the server's address;
 * createAccount() fills in the panel and polls dumps through framesUntil() until the hub appears.
 * createAccountOnServer() skips the game and posts the same form itself, for accounts that must
 * exist without a player creating them.
 */
#include "run_scenarios/online_rig.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>
#include <vector>

namespace run_scenarios {

Dump framesUntil(RunnerSession& game, const std::function<bool(const Dump&)>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Dump now = game.dump();
    // The condition is tried before any frame runs, so a state already reached costs nothing. When
    // time runs out the last dump is returned even though the condition fails, so callers must
    // check it again.
    while (!done(now) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.frames(2);
        now = game.dump();
    }
    return now;
}

int timesLogged(const RunnerSession& game, const std::string& text) {
    const std::string log = game.log();
    int count = 0;
    // The search goes on after the end of each match, so matches do not overlap: "aa" counts twice
    // in "aaaa". The text must not be empty, or the search would never move on.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
}

void fillCreation(RunnerSession& game, const std::string& name, const std::string& password,
                  const std::string& repeat) {
    game.click("backToMain");
    game.click("createNewUser");
    game.command("type usernameTxt " + name);
    game.command("type userpassTxt " + password);
    game.command("type userpass2Txt " + repeat);
}

OnlineRig::OnlineRig(std::vector<std::string> serverArguments) {
    // The database is a member declared before the server, so it exists when its address is read
    // here and outlives the server on destruction.
    server_ = std::make_unique<test_support::ServerProcess>(database_.address(), std::move(serverArguments));
    EXPECT_TRUE(server_->running()) << server_->log();
    game_ = std::make_unique<RunnerSession>(std::vector<std::string>{"--server", server_->baseAddress()});
}

std::unique_ptr<RunnerSession> OnlineRig::anotherDevice() const {
    return std::make_unique<RunnerSession>(std::vector<std::string>{"--server", server_->baseAddress()});
}

std::string createAccountOnServer(int port, const std::string& name, const std::string& password,
                                  const ServerTotals& totals) {
    httplib::Client client("127.0.0.1", port);
    httplib::Params form{{"name", name},
                         {"distance", "0"},
                         {"country", "Germany"},
                         {"ps", password},
                         {"jewel", std::to_string(totals.jewel)},
                         {"slow", std::to_string(totals.slow)},
                         {"rhino", std::to_string(totals.rhino)},
                         {"score", std::to_string(totals.score)},
                         {"transfered", "0"}};
    for (int n = 1; n <= 7; ++n) form.emplace("challenge" + std::to_string(n), "11111");
    const httplib::Result reply = client.Post("/userseditingdb.php", form);
    // An empty result means that no reply came at all, so it is tested before the status is read.
    if (!reply || reply->status != 200) {
        ADD_FAILURE() << "the server refused the account \"" << name << "\"";
        return {};
    }
    const std::string token = nlohmann::json::parse(reply->body).value("token", "");
    if (token.empty()) ADD_FAILURE() << "the server sent no token: " << reply->body;
    return token;
}

bool OnlineRig::createAccount(const std::string& name, const std::string& password) {
    // Loading the page first gives the panel steps their starting point, whatever scene the runner
    // was in.
    game().command("load main");
    fillCreation(game(), name, password, password);
    game().click("createButton");
    const Dump there = framesUntil(game(), [](const Dump& d) { return d.scene() == "start"; });
    EXPECT_EQ(there.scene(), "start") << "the creation of \"" << name << "\" did not reach the hub:\n" << game().log();
    return there.scene() == "start";
}

}  // namespace run_scenarios
