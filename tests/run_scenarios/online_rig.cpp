#include "run_scenarios/online_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace run_scenarios {

Dump framesUntil(RunnerSession& game, const std::function<bool(const Dump&)>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Dump now = game.dump();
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
    server_ = std::make_unique<test_support::ServerProcess>(database_.address(), std::move(serverArguments));
    EXPECT_TRUE(server_->running()) << server_->log();
    game_ = std::make_unique<RunnerSession>(std::vector<std::string>{"--server", server_->baseAddress()});
}

std::unique_ptr<RunnerSession> OnlineRig::anotherDevice() const {
    return std::make_unique<RunnerSession>(std::vector<std::string>{"--server", server_->baseAddress()});
}

bool OnlineRig::createAccount(const std::string& name, const std::string& password) {
    game().command("load main");
    fillCreation(game(), name, password, password);
    game().click("createButton");
    const Dump there = framesUntil(game(), [](const Dump& d) { return d.scene() == "start"; });
    EXPECT_EQ(there.scene(), "start") << "the creation of \"" << name << "\" did not reach the hub:\n" << game().log();
    return there.scene() == "start";
}

}  // namespace run_scenarios
