// Playing a run as a player does, through the real runner: taps on the screen
// jump and jump again in the air, the course of a world without its own level
// brings pick-ups to collect and a bear to die of, and the results lead to a
// fresh run of the same world.

#include <filesystem>
#include <string>

#include "progress/world_table.h"
#include "run_scenarios/runner_session.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

float heightOf(const Dump& d) { return d.object("player")["position"][1].get<float>(); }

TEST(RunPlay, ATapJumpsASecondJumpsAgainInTheAirAndAThirdDoesNothing) {
    RunnerSession game;
    game.labRun("");
    game.seconds(0.5);
    const float standing = heightOf(game.dump());

    const auto tap = game.command("tap");
    EXPECT_EQ(tap.value("target", ""), "jumpControl") << "a free spot of the screen is the jump control";
    game.frames(1);
    EXPECT_EQ(game.dump().player("jumpCount"), 1);
    game.frames(12);
    const float firstJump = heightOf(game.dump());
    EXPECT_GT(firstJump, standing + 1.0f);

    game.command("tap");
    game.frames(1);
    const Dump second = game.dump();
    EXPECT_EQ(second.player("isGrounded"), false);
    EXPECT_EQ(second.player("jumpCount"), 0);
    game.frames(12);
    EXPECT_GT(heightOf(game.dump()), firstJump + 1.0f) << "the double jump climbs on";

    game.command("tap");
    game.frames(1);
    EXPECT_EQ(game.dump().player("jumpCount"), 0) << "no third jump before a landing";

    game.seconds(2.0);
    const Dump landed = game.dump();
    EXPECT_NEAR(heightOf(landed), standing, 0.05f);
    EXPECT_EQ(landed.player("isGrounded"), true);
}

// The beach has no tile patterns yet: its course sends nuts first, then a
// jewel, then a bear that ends a run nobody jumps in.
TEST(RunPlay, TheCourseOfAWorldWithoutItsLevelBringsNutsAJewelAndABear) {
    // The first world of the table still without its own level folder stands on the interim course.
    const progress::WorldEntry* bare = nullptr;
    for (const progress::WorldEntry& world : progress::worlds) {
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::path(RUNNER_SOURCE_DIR) / "assets/levels" / world.levelFolder /
                                         "world.json",
                                     ignored)) {
            bare = &world;
            break;
        }
    }
    if (bare == nullptr) GTEST_SKIP() << "every world has its own level: no run stands on the interim course";
    const std::string scene(bare->scene);
    RunnerSession game;
    game.command("load main");
    game.setPref("selectedworld", bare->index);
    game.setPref("justStarted", 1);
    game.command("load " + scene);
    game.playUntilClock(3.5f);
    EXPECT_EQ(game.pref("Score"), 5) << "the row of five nuts on the ground";
    EXPECT_EQ(game.dump().text("ScoreText"), "5");
    game.playUntilClock(6.0f);
    game.seconds(5.0);  // the bear comes at about 7.5 s of the clock; the results take 2 s more
    const Dump dead = game.dump();
    EXPECT_TRUE(dead.shown("gameOverPanel")) << "the bear of the third group";
    EXPECT_EQ(game.pref("jewelScore"), 0) << "the jewel flies at jump height";

    EXPECT_LT(dead.clock(), 8.0f);
    EXPECT_EQ(dead.text("gameOverScore"), "5");
    EXPECT_TRUE(dead.shown("restartButton"));
    game.click("restartButton");
    game.frames(1);
    const Dump fresh = game.dump();
    EXPECT_EQ(fresh.scene(), scene);
    EXPECT_LT(fresh.clock(), 0.1f);
    EXPECT_FALSE(fresh.shown("gameOverPanel"));
    EXPECT_EQ(fresh.text("ScoreText"), "5");
}

}  // namespace
