// The bot playing the forest's endless stream on the level rig: it keeps the
// runner alive, the patterns join without a ledge to run into, and old
// patterns go as new ones come.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "run/move_sc.h"
#include "bot/bot.h"
#include "level_check/level_rig.h"

namespace {

using game::level_check::LevelRig;

LevelRig::Options forest(std::uint64_t seed) {
    return {.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets", .world = "forest", .seed = seed};
}

// Only errors are kept while it lives.
struct ErrorLines {
    ErrorLines() { platform::log::setMinimumLevel(platform::log::Level::error); }
    ~ErrorLines() { platform::log::setMinimumLevel(platform::log::Level::debug); }
    platform::log::Capture capture;
};

TEST(BotRun, TwoMinutesOfTheForestWithoutADeathOrALedgeBetweenPatterns) {
    LevelRig rig(forest(7));
    ASSERT_TRUE(rig.ok()) << rig.error().text();
    game::bot::Bot bot;
    ErrorLines errors;
    rig.startRun();
    constexpr int frames = 2 * 60 * 60;
    int taps = 0;
    int blockedFrames = 0;
    std::size_t mostObjects = 0;
    for (int f = 0; f < frames; ++f) {
        taps += bot.play(rig.engine()) ? 1 : 0;
        rig.frame();
        game::move_sc* runner = rig.runner();
        ASSERT_NE(runner, nullptr);
        ASSERT_FALSE(runner->alreadyDead2) << "the runner died at " << runner->meterCounter << " m";
        blockedFrames += runner->thereIsCollision ? 1 : 0;
        mostObjects = std::max(mostObjects, rig.engine().activeScene()->objectCount());
    }
    game::move_sc* runner = rig.runner();
    // Two minutes of play are 480 m; the clock stops for nothing while alive.
    EXPECT_NEAR(runner->meterCounter, 480.0f, 1.0f);
    EXPECT_GT(taps, 40);
    EXPECT_EQ(blockedFrames, 0) << "the runner was pushed back: a join or a landing it ran into";
    EXPECT_GT(rig.store().getInt("Score"), 50) << "nuts were picked up and credited";
    // At most three patterns stand at once, with the fixed objects: the old ones are destroyed.
    EXPECT_LT(mostObjects, 700u);
    EXPECT_TRUE(errors.capture.lines().empty()) << errors.capture.lines().front();
}

TEST(BotRun, TheBotModuleRestartsNothingItDoesNotOwnAndCountsItsTaps) {
    LevelRig rig(forest(3));
    ASSERT_TRUE(rig.ok());
    // The rig's engine has the bot module the game has, off until switched on.
    game::bot::BotModule& module = rig.bot();
    EXPECT_FALSE(module.enabled());
    module.setRestartsAfterDeath(false);
    module.setEnabled(true);
    rig.startRun();
    for (int f = 0; f < 30 * 60; ++f) rig.frame();
    EXPECT_GT(module.stats().taps, 5u);
    EXPECT_GE(module.stats().runs, 1u);
    EXPECT_NEAR(module.stats().distance, 120.0f, 1.0f);
    EXPECT_NE(module.summary().find("best 120 m"), std::string::npos) << module.summary();
    // Switched off, it taps no more.
    module.setEnabled(false);
    const auto before = module.stats().taps;
    for (int f = 0; f < 10 * 60; ++f) rig.frame();
    EXPECT_EQ(module.stats().taps, before);
}

}  // namespace
