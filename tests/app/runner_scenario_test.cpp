// The real runner binary, headless, driven through its console.

#include "child_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using app_test::ChildProcess;
using nlohmann::json;
using test_support::ScratchDir;

// Each test gets a fixture of its own and with it a scratch directory of its own. All runs within
// one test share that directory, which is how a later run can see what an earlier one stored.
class RunnerScenario : public ::testing::Test {
protected:
    // Extra options go after the common ones. The script is read from standard input, so a test
    // can feed commands while the runner is alive, and closing that input ends the run.
    std::vector<std::string> headless(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {app_test::runnerPath(), "--headless", "--script", "-", "--data-dir",
                                         data.path().string(), "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Runs a whole script and returns the parsed answers.
    std::vector<json> runScript(const std::string& script, int* status = nullptr) const {
        ChildProcess runner(headless());
        runner.send(script);
        // The end of input is what makes the runner quit. Without it readAll would wait for output
        // that does not end, and the exit status could not be collected.
        runner.closeInput();
        std::vector<json> answers;
        for (const std::string& line : runner.readAll()) {
            answers.push_back(json::parse(line));  // every line is one JSON document
        }
        const int exit = runner.wait();
        // The status is optional: callers interested only in the answers leave the pointer null.
        if (status != nullptr) *status = exit;
        return answers;
    }

    ScratchDir data;
};

TEST_F(RunnerScenario, AnswersEveryCommandWithOneJsonLine) {
    int status = -1;
    const auto answers = runScript(
        "load main\n"
        "pref get asGuest\n"
        "pref set Score 41\n"
        "pref sets userNamePref two  words\n"
        "pref get userNamePref\n"
        "frames 30\n"
        "seconds 0.5\n"
        "key space\n"
        "key back\n"
        "dump\n"
        "no such command\n"
        "frames lots\n"
        "pref set\n"
        "\n"
        "# a comment\n"
        "pref get Score\n",
        &status);
    EXPECT_EQ(status, 0);
    // The script has 16 lines; the blank one and the comment get no answer, which leaves 14. An
    // answer's index therefore matches its line only up to the last error, and the final command
    // is answer 13.
    ASSERT_EQ(answers.size(), 14u);
    EXPECT_EQ(answers[0]["scene"], "main");
    EXPECT_EQ(answers[0]["index"], 0);
    // The main page ran the first start-up: a guest.
    EXPECT_EQ(answers[1]["int"], 1);
    EXPECT_EQ(answers[2]["int"], 41);
    // Both spaces survive, so the text is the rest of the line as typed, not words joined again.
    EXPECT_EQ(answers[4]["text"], "two  words");
    EXPECT_EQ(answers[5]["frames"], 30);
    EXPECT_EQ(answers[6]["frames"], 30);  // half a second of 1/60 s frames
    // The time is the total so far: 30 frames and then another 30 make 60/60 s. The tolerance
    // allows for rounding in the summed steps.
    EXPECT_NEAR(answers[6]["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(answers[7]["key"], "space");
    EXPECT_EQ(answers[8]["key"], "back");

    const json& dump = answers[9];
    EXPECT_EQ(dump["scene"], "main");
    EXPECT_EQ(dump["index"], 0);
    EXPECT_EQ(dump["timeScale"], 1.0);
    bool sawTitle = false;
    // The title is searched for by name, so the test does not depend on the order of objects in
    // the dump. The flag catches a dump without it, where the checks in the loop would not run.
    for (const json& object : dump["objects"]) {
        if (object["name"] == "title") {
            sawTitle = true;
            EXPECT_EQ(object["text"], "Nut Runner");
            ASSERT_TRUE(object["position"].is_array());
            EXPECT_EQ(object["position"].size(), 3u);
            EXPECT_EQ(object["tag"], "Untagged");
        }
    }
    EXPECT_TRUE(sawTitle);
    for (std::size_t i = 10; i <= 12; ++i) EXPECT_TRUE(answers[i].contains("error")) << answers[i];
    // The three bad commands neither ended the run nor touched the stored value: the incomplete
    // "pref set" left Score at 41.
    EXPECT_EQ(answers[13]["int"], 41);
}

TEST_F(RunnerScenario, WhatOneRunStoredTheNextRunReads) {
    // The frame after the writes gives them a chance to reach the disk before the quit; the next
    // test covers the case without one.
    runScript("pref set Score 1500\npref sets MyNews new update\nframes 1\n");
    const auto answers = runScript("pref get Score\npref get MyNews\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["int"], 1500);
    EXPECT_EQ(answers[1]["text"], "new update");
}

TEST_F(RunnerScenario, TheEndOfTheScriptWritesWhatNoFrameHasWritten) {
    // No frame after the write: the quit writes it.
    runScript("pref set Score 77\n");
    EXPECT_EQ(runScript("pref get Score\n").at(0)["int"], 77);
}

TEST_F(RunnerScenario, ACorruptStoreIsMovedAsideAndTheGameStartsFresh) {
    // No run has happened yet, so the directory may not be there, and opening the file below would
    // fail without it.
    std::filesystem::create_directories(data.path());
    {
        // The inner scope closes the stream, so the bytes are on file before the runner starts.
        // They are 3000 times the letter B, which cannot pass for a database because SQLite files
        // begin with a fixed header text.
        std::ofstream bad(data.path() / "prefs.sqlite", std::ios::binary);
        bad << std::string(3000, '\x42');
    }
    const auto answers = runScript("pref get asGuest\npref set Score 5\n");
    ASSERT_EQ(answers.size(), 2u);
    // A guest again, as on a first start: nothing was taken over from the damaged file.
    EXPECT_EQ(answers[0]["int"], 1);
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        // rfind with position 0 is a starts-with test; what follows the prefix in the name is left
        // open.
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) ++movedAside;
    }
    EXPECT_EQ(movedAside, 1);
    // A further run reads the value back, so the replacement store is a working one on disk and
    // not just held in memory.
    EXPECT_EQ(runScript("pref get Score\n").at(0)["int"], 5);
}

TEST_F(RunnerScenario, HeadlessWithAFrameBudgetEndsByItself) {
    // There is no script here, so the frame budget alone has to end the run; the input is left
    // open.
    ChildProcess runner({app_test::runnerPath(), "--headless", "--frames", "20", "--data-dir", data.path().string()});
    EXPECT_EQ(runner.wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "runner.log"));
}

TEST_F(RunnerScenario, BadOptionsAndUnknownScenesAreRefused) {
    struct Case {
        std::vector<std::string> extra;
        int status;
    };
    // A value out of range, an unknown option and an unknown scene all end with the same status 2.
    const Case cases[] = {{{"--frames", "-3"}, 2}, {{"--bogus"}, 2}, {{"--scene", "nowhere"}, 2}};
    for (const Case& c : cases) {
        ChildProcess runner(headless(c.extra));
        // Should the runner accept a bad option after all, it would reach the end of its input and
        // exit, so the test would fail on the status and not hang.
        runner.closeInput();
        EXPECT_EQ(runner.wait(), c.status) << c.extra.front();
    }
}

TEST_F(RunnerScenario, SigtermWhileWaitingForACommandEndsTheRunAndKeepsTheWrites) {
    ChildProcess runner(headless());
    runner.send("pref set Score 9\n");
    // The answer shows that the write was carried out before the signal is sent; otherwise the
    // signal could overtake the command.
    ASSERT_TRUE(runner.readLine());
    // Long enough for the console to be waiting on its input again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(runner.pid(), SIGTERM);
    // Status 0 means the runner handled the signal and quit in order. No frame ran after the
    // write, so it is the quit that stored it.
    EXPECT_EQ(runner.wait(), 0);
    EXPECT_EQ(runScript("pref get Score\n").at(0)["int"], 9);
}

TEST_F(RunnerScenario, SigtermDuringFramesStopsThemAndEndsTheRun) {
    ChildProcess runner(headless());
    // Ten million frames are about 46 hours of game time, so the signal is meant to arrive while
    // they are still running.
    runner.send("pref set Score 4\nframes 10000000\n");
    ASSERT_TRUE(runner.readLine());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(runner.pid(), SIGTERM);
    // The first line read was the answer to "pref set"; this one belongs to the frames command,
    // which still answers when cut short, with the count it reached and a quit mark.
    const auto answer = runner.readLine();
    ASSERT_TRUE(answer);
    const json frames = json::parse(*answer);
    EXPECT_LT(frames["frames"].get<long long>(), 10000000);
    EXPECT_EQ(frames["quit"], true);
    // The test still holds the runner's input open: the run ends all the same.
    EXPECT_EQ(runner.wait(), 0);
    EXPECT_EQ(runScript("pref get Score\n").at(0)["int"], 4);
}

}  // namespace
