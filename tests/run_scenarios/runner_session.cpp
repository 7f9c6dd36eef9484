/*
 * Starts a headless runner process for a scenario test and drives it over its standard input and
 * output, one command line out and one JSON line back. The constructor makes a private folder and
 * sets the environment before the launch; after that, the helpers send their lines through
 * command(), which turns a missing or failed answer into a test failure. Dump wraps one such
 * answer and looks objects up by name, so it stays a snapshot while the run moves on.
 */
#include "run_scenarios/runner_session.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "app/child_process.h"

namespace run_scenarios {
namespace {

using nlohmann::json;

constexpr double kFrameSeconds = 1.0 / 60.0;

// One static null gives the lookups something to return by reference when they find nothing.
const json& nothing() {
    static const json none;
    return none;
}

// The simulated ad network of every scenario, and whether the device has a network at all.
void setUpEnvironment(bool offline) {
    setenv("RUNNER_AD_FILL_RATE", "1", 1);
    setenv("RUNNER_AD_LOAD_SECONDS", "1", 1);
    setenv("RUNNER_AD_VIDEO_SECONDS", "5", 1);
    setenv("RUNNER_AD_INTERSTITIAL_SECONDS", "3", 1);
    if (offline) {
        setenv("RUNNER_OFFLINE", "1", 1);
    } else {
        // An earlier offline session in the same test process would otherwise leave the variable
        // set for this one.
        unsetenv("RUNNER_OFFLINE");
    }
}

// The process id and a random number keep apart test processes running side by side and sessions
// within one process.
std::filesystem::path freshFolder() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("runner-scenario-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

// The first object of that name wins. The reference points into this Dump and must not outlive it.
const json& Dump::object(std::string_view name) const {
    if (!answer_.contains("objects")) return nothing();
    for (const json& o : answer_["objects"])
        if (o.value("name", "") == name) return o;
    return nothing();
}

std::string Dump::text(std::string_view name) const {
    const json& o = object(name);
    return o.is_object() ? o.value("text", "") : "";
}

const json& Dump::player(std::string_view field) const {
    const json& o = object("player");
    if (!o.is_object() || !o.contains(std::string(field))) return nothing();
    return o[std::string(field)];
}

// Without a numeric timer the clock reads -1, below any real target, so playUntilClock() keeps
// stepping.
float Dump::clock() const {
    const json& t = player("timer");
    return t.is_number() ? t.get<float>() : -1.0f;
}

RunnerSession::RunnerSession(std::vector<std::string> extraArguments, bool offline)
    : dir_(freshFolder()), logFile_(dir_ / "runner.log") {
    setUpEnvironment(offline);
    std::filesystem::create_directories(dir_ / "data");
    std::vector<std::string> arguments{app_test::runnerPath(), "--headless", "--script", "-", "--data-dir",
                                       (dir_ / "data").string(), "--seed", "5"};
    // Extra arguments come last, so a test can repeat an option such as --data-dir; a folder given
    // that way is not removed by the destructor.
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    runner_ = std::make_unique<app_test::ChildProcess>(arguments, logFile_.string());
}

RunnerSession::~RunnerSession() {
    if (runner_) {
        try {
            runner_->send("quit\n");
        } catch (const std::exception&) {
            // The runner is gone already; it is reaped below.
        }
        runner_->closeInput();
        runner_->wait();
    }
    // The folder goes only after the wait, when the runner no longer writes there; the error code
    // keeps the removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

json RunnerSession::command(const std::string& line) {
    runner_->send(line + "\n");
    const auto answer = runner_->readLine(std::chrono::seconds(60));
    if (!answer) {
        ADD_FAILURE() << "no answer to \"" << line << "\"; the runner logged:\n" << log();
        return json();
    }
    // With exceptions off, malformed JSON gives a discarded value, reported below like an error
    // answer.
    json parsed = json::parse(*answer, nullptr, false);
    if (parsed.is_discarded() || !parsed.value("ok", false))
        ADD_FAILURE() << "\"" << line << "\" answered " << *answer;
    return parsed;
}

json RunnerSession::answer(const std::string& line) {
    runner_->send(line + "\n");
    const auto answer = runner_->readLine(std::chrono::seconds(60));
    if (!answer) {
        ADD_FAILURE() << "no answer to \"" << line << "\"; the runner logged:\n" << log();
        return json();
    }
    return json::parse(*answer, nullptr, false);
}

int RunnerSession::pref(std::string_view key) {
    const json answer = command("pref get " + std::string(key));
    return answer.value("int", 0);
}

void RunnerSession::setPref(std::string_view key, int value) {
    command("pref set " + std::string(key) + " " + std::to_string(value));
}

void RunnerSession::labRun(std::string_view course, const std::vector<std::pair<std::string, int>>& keys) {
    command("load main");
    // The hub marks every run's start so (its creation, and every restart).
    setPref("justStarted", 1);
    // Written after justStarted, so an entry for that key overrides the 1.
    for (const auto& [key, value] : keys) setPref(key, value);
    command("pref sets runLabCourse " + std::string(course));
    command("load runLab");
}

Dump RunnerSession::playUntilClock(float clock, double limit) {
    Dump now = dump();
    double spent = 0.0;
    while (now.clock() < clock && spent < limit) {
        const double behind = static_cast<double>(clock - now.clock());
        // Rounding down avoids overshooting: 0.21 s behind is 12.6 frames, so 12 are played; the
        // 0.01 s left rounds to 0 and is raised to 1 so the loop advances.
        const int count = std::max(1, static_cast<int>(std::floor(behind / kFrameSeconds)));
        frames(count);
        // Counts simulated time, which ends the loop even if the run clock has stopped, as after a
        // death.
        spent += count * kFrameSeconds;
        now = dump();
    }
    EXPECT_GE(now.clock(), clock) << "the run clock stood at " << now.clock();
    return now;
}

std::string RunnerSession::log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace run_scenarios
