// An account's run uploads its whole record: when the results come, and again
// when the player restarts, with the fields in the end-of-run order, to a
// loopback test server that keeps every form it is sent. The run is played
// through the console of the real runner, pointed at the server with --server.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/recording_server.h"
#include "run_scenarios/runner_session.h"

namespace {

using test_support::Fields;
using test_support::RecordingServer;
using test_support::decodeForm;

// A signed-in account's record, and the form its end-of-run write-back sends
// after a run that ended at 4 m (a new best).
const std::pair<const char*, int> accountKeys[] = {
    {"asGuest", 0},              {"Score1", 310},             {"jewelScore1", 12},         {"bestdistanceCounter1", 2},
    {"challenge1online", 21111}, {"challenge2online", 11121}, {"challenge3online", 11111},
    {"challenge4online", 11111}, {"challenge5online", 11111}, {"challenge6online", 11111},
    {"challenge7online", 11112}, {"world1online", 1},         {"world2online", 0},         {"world3online", 0},
    {"world4online", 1},         {"character1online", 0},     {"character2online", 1},     {"character3online", 0},
    {"extraMagnetonline", 0},    {"extraSuperonline", 1},     {"slowDownCounteronline", 5},
    {"rhinoCounteronline", 4},   {"justStarted", 1}};
const char* const accountName = "ann k";
const char* const accountToken = "tok-31";

const Fields expectedForm = {
    {"name", "ann k"},       {"distance", "4"},        {"score", "310"},        {"jewel", "12"},
    {"transfered", "1"},     {"challenge1", "21111"},  {"challenge2", "11121"}, {"challenge3", "11111"},
    {"challenge4", "11111"}, {"challenge5", "11111"},  {"challenge6", "11111"}, {"challenge7", "11112"},
    {"adventure1", "1"},     {"adventure2", "0"},      {"adventure3", "0"},     {"adventure4", "1"},
    {"character1", "0"},     {"character2", "1"},      {"character3", "0"},     {"powerup1", "0"},
    {"powerup2", "1"},       {"slowDownCounter", "5"}, {"rhinoCounter", "4"},   {"token", "tok-31"}};

// Frames until the server has `count` forms; bounded in frames and time (the
// forms come over loopback within a few frames).
std::vector<std::string> formsOnceThere(run_scenarios::RunnerSession& game, const RecordingServer& server,
                                        std::size_t count) {
    for (int i = 0; i < 300 && server.forms().size() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game.frames(1);
    }
    return server.forms();
}

TEST(AccountUploadInTheRunner, ARestartSendsTheWholeRecordInTheEndOfRunOrder) {
    RecordingServer server;
    run_scenarios::RunnerSession game({"--server", server.base()});
    game.command("load main");
    for (const auto& [key, value] : accountKeys) game.setPref(key, value);
    game.command("pref sets userNamePref " + std::string(accountName));
    game.command("pref sets sessionToken " + std::string(accountToken));
    game.command("pref sets runLabCourse bear@1");
    game.command("load runLab");
    game.seconds(5.0);  // the death at 1 s, its beat, the count-up and the result buttons
    ASSERT_EQ(formsOnceThere(game, server, 1).size(), 1u);
    game.click("restartButton");
    const std::vector<std::string> forms = formsOnceThere(game, server, 2);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(decodeForm(forms[0]), expectedForm);
    EXPECT_EQ(decodeForm(forms[1]), expectedForm);
    EXPECT_EQ(game.dump().scene(), "mainJungle");
}

TEST(AccountUploadInTheRunner, AGuestsResultsAndRestartSendNothing) {
    RecordingServer server;
    run_scenarios::RunnerSession game({"--server", server.base()});
    game.labRun("bear@1");
    game.seconds(4.0);
    game.click("restartButton");
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game.frames(1);
    }
    EXPECT_TRUE(server.forms().empty());
}

}  // namespace
