#pragma once
// The real runner, headless, driven one console command at a time, for the
// scenario tests of the run scenes. Each session has its own data folder (the
// progress store) and log; the simulated ad network is set up the same way for
// every test (every load fills after 1 s, a video lasts 5 s, an interstitial 3 s).
//
//   RunnerSession game;
//   game.labRun("bear@2", {{"jewelScore", 7}});   // the main page's start-up, the keys, the lab
//   game.seconds(4);
//   const Dump d = game.dump();
//   EXPECT_TRUE(d.shown("gameOverPanel"));

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app_test {
class ChildProcess;
}

namespace run_scenarios {

// One answer of "dump": the active objects by name.
class Dump {
public:
    explicit Dump(nlohmann::json answer) : answer_(std::move(answer)) {}
    const nlohmann::json& raw() const { return answer_; }
    std::string scene() const { return answer_.value("scene", ""); }
    double timeScale() const { return answer_.value("timeScale", -1.0); }
    // The active object of that name (null JSON when none is shown).
    const nlohmann::json& object(std::string_view name) const;
    bool shown(std::string_view name) const { return !object(name).is_null(); }
    // The text of a shown text ("" when the object is not shown or has none).
    std::string text(std::string_view name) const;
    // A field of the player controller's state ("timer", "alreadyDead", ...).
    const nlohmann::json& player(std::string_view field) const;
    float clock() const;

private:
    nlohmann::json answer_;
};

class RunnerSession {
public:
    // `extraArguments` go to the runner after the session's own ("--server", URL).
    // `offline`: the device has no network at all (RUNNER_OFFLINE=1).
    explicit RunnerSession(std::vector<std::string> extraArguments = {}, bool offline = false);
    ~RunnerSession();
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;

    // Sends one line and returns its answer; a missing answer or an error answer
    // fails the test (and returns the error, or null).
    nlohmann::json command(const std::string& line);
    // The answer as it came, an error answer included (a missing one fails the test).
    nlohmann::json answer(const std::string& line);
    Dump dump() { return Dump(command("dump")); }
    void seconds(double s) { command("seconds " + std::to_string(s)); }
    void frames(int n) { command("frames " + std::to_string(n)); }
    void click(std::string_view name) { command("click " + std::string(name)); }
    void key(std::string_view name) { command("key " + std::string(name)); }
    int pref(std::string_view key);
    void setPref(std::string_view key, int value);

    // As a player comes to a run: the main page's first start-up, the hub's
    // mark of a run's start ("justStarted" 1), then the keys (`keys`:
    // integers), then the lab with `course` (see LabCourse) as its course.
    void labRun(std::string_view course, const std::vector<std::pair<std::string, int>>& keys = {});
    // Frames until the run clock has reached `clock` (at most `limit` seconds of frames).
    Dump playUntilClock(float clock, double limit = 120.0);

    // Everything the runner logged so far.
    std::string log() const;

private:
    std::filesystem::path dir_;
    std::filesystem::path logFile_;
    std::unique_ptr<app_test::ChildProcess> runner_;
};

}  // namespace run_scenarios
