// The bot in the real runner: `runner --headless --bot` plays the forest and
// prints how far it got; the console switches it on and off.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/child_process.h"

namespace {

namespace fs = std::filesystem;
using app_test::ChildProcess;

// A scratch data folder for one test. The process id in its name keeps test processes running side
// by side apart, and the destructor removes it, so the object has to outlive the runner that
// writes there.
struct DataFolder {
    explicit DataFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("runner-levels-" + name + "-" + std::to_string(::getpid()))) {
        // A folder left by an earlier process with the same id would mix its log into this one.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Reads the log afresh at each call; a file that cannot be opened gives an empty string.
    std::string log() const {
        std::ifstream in(path / "runner.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path path;
};

TEST(BotInTheRunner, PlaysTheForestHeadlessAndPrintsTheDistance) {
    DataFolder data("bot");
    // Forty seconds of play: 160 m.
    ChildProcess runner({app_test::runnerPath(), "--headless", "--bot", "--scene", "mainJungle", "--frames", "2400",
                         "--seed", "5", "--data-dir", data.path.string()});
    // Lines are overwritten as they come, so what remains after the loop is the last one printed,
    // the bot's summary.
    std::string last;
    while (const auto line = runner.readLine(std::chrono::seconds(120))) last = *line;
    EXPECT_EQ(runner.wait(std::chrono::seconds(30)), 0);
    EXPECT_EQ(last.rfind("bot: 1 run, 160 m in all, best 160 m, ", 0), 0u) << last;
    const std::string log = data.log();
    // The position is tested again because substr throws when it is given npos.
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log.substr(log.find("[error]") == std::string::npos ? 0 : log.find("[error]"), 300);
}

TEST(BotInTheRunner, TheConsoleSwitchesItOnAndOff) {
    DataFolder data("console");
    ChildProcess runner({app_test::runnerPath(), "--headless", "--scene", "mainJungle", "--script", "-", "--data-dir",
                         data.path.string()});
    // Sends one command and reads one line back, which keeps commands and answers in step. No
    // answer gives a null value, and text that is not JSON gives a discarded value instead of an
    // exception.
    auto ask = [&](const std::string& command) {
        runner.send(command + "\n");
        const auto line = runner.readLine(std::chrono::seconds(60));
        return line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
    };
    EXPECT_EQ(ask("bot")["bot"], "off");
    const nlohmann::json on = ask("bot on");
    EXPECT_EQ(on["ok"], true);
    EXPECT_EQ(on["bot"], "on");
    ask("frames 900");
    const nlohmann::json playing = ask("bot");
    EXPECT_GT(playing["taps"].get<int>(), 0) << playing.dump();
    EXPECT_EQ(playing["distance"], 60) << "15 s of play, alive";
    EXPECT_EQ(ask("bot off")["bot"], "off");
    const int taps = playing["taps"].get<int>();
    ask("frames 600");
    EXPECT_EQ(ask("bot")["taps"], taps) << "switched off, it taps no more";
    // Ten seconds without a tap end the run; on again, the bot restarts the world after the results.
    ask("bot on");
    ask("frames 200");
    const nlohmann::json restarted = ask("bot");
    // The first run had already passed 60 m, so a distance under 10 m can only belong to a new
    // one.
    EXPECT_EQ(restarted["runs"], 2) << restarted.dump();
    EXPECT_LT(restarted["distance"].get<int>(), 10) << restarted.dump();
    runner.closeInput();
    EXPECT_EQ(runner.wait(std::chrono::seconds(30)), 0);
}

}  // namespace
