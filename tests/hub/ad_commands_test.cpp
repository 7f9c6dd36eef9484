// The console's ad commands drive the simulated SDK like a player's finger would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads_test_support.h"
#include "app/console/command_registry.h"
#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "app/console/console_context.h"
#include "hub/ads/banner_ad_manager.h"
#include "platform/input/input_module.h"

namespace {

using json = nlohmann::json;

// Each test sends a console line through ask and checks the JSON reply, then confirms the effect
// in the stored RewardDone value or the toast. The fixture registers the commands and loads the
// run scene, so a test starts with no ad loaded. A video has to be requested, given time to load
// and then chosen before the ad commands find one on show. Console lines and direct calls on the
// ad components act on the same engine, whose time moves only when frames are run.
class AdCommandsTest : public ads_test::AdsFixture {
protected:
    explicit AdCommandsTest(bool withAds = true) : AdsFixture(/*overlay=*/false, withAds) {
        app::console::addAllCommands(registry);
        loadRun();
    }

    // A line without an answer fails the expectation but does not stop the test, which goes on
    // with JSON null.
    json ask(std::string_view line) {
        const auto reply = console.answer(line);
        EXPECT_TRUE(reply.has_value()) << line;
        return json::parse(reply.value_or("null"));
    }

    platform::input::InputModule& input = runner.modules().input();
    app::console::CommandRegistry registry;
    // Context and console are declared after what they are built from, because members are
    // initialised in declaration order.
    app::console::ConsoleContext context{engine, store, input.keys(), input.pointer(), [this](std::uint64_t count) {
                                             for (std::uint64_t i = 0; i < count; ++i) engine.runFrame();
                                             return count;
                                         }};
    app::console::Console console{registry, context};
};

TEST_F(AdCommandsTest, WaitWatchesTheVideoToItsEnd) {
    EXPECT_EQ(ask("ad status"), json({{"ok", true}, {"showing", nullptr}, {"banner", nullptr}}));
    EXPECT_EQ(ask("ad wait")["error"], "no ad is on show");
    EXPECT_EQ(ask("ad close")["error"], "no ad is on show");

    rewarded().loadRewardad();
    // The rig loads an ad in 1.0 s, so 1.1 s leaves it ready.
    ask("seconds 1.1");
    rewarded().UserChoseToWatchAd();
    ask("frames 1");
    const json status = ask("ad status");
    EXPECT_EQ(status["showing"], "rewarded");
    // One frame of the 5 s video has passed: 5 - 1/60 is about 4.98.
    EXPECT_GT(status["secondsLeft"].get<double>(), 4.9);

    const json waited = ask("ad wait");
    EXPECT_EQ(waited["ended"], "rewarded");
    EXPECT_TRUE(waited["showing"].is_null());
    // About 299 of the video's 300 frames remain; the range allows one frame of rounding.
    EXPECT_GE(waited["frames"].get<int>(), 299);
    EXPECT_LE(waited["frames"].get<int>(), 301);
    EXPECT_EQ(ask("pref get RewardDone")["int"], 1);  // the close has been handled
}

TEST_F(AdCommandsTest, CloseEndsTheVideoEarly) {
    rewarded().loadRewardad();
    ask("seconds 1.1");
    rewarded().UserChoseToWatchAd();
    ask("seconds 2.1");  // the opening toast has gone
    EXPECT_EQ(ask("ad close"), json({{"ok", true}, {"showing", nullptr}, {"banner", nullptr}, {"closed", "rewarded"}}));
    // The game handles the close on a frame, so the stored value and toast are read after one.
    ask("frames 1");
    EXPECT_EQ(ask("pref get RewardDone")["int"], 0);
    EXPECT_EQ(toast(), std::string(ads_test::english_toast::closedEarly));
    // No ad is on show by now, yet the surplus argument is what gets reported.
    EXPECT_EQ(ask("ad close extra")["error"], "too many arguments; usage: ad close");
}

TEST_F(AdCommandsTest, StatusShowsTheBanner) {
    engine.activeScene()->createObject("bannerHolder").addComponent<game::hub::bannerAdManager>();
    ask("seconds 1.1");
    EXPECT_EQ(ask("ad status")["banner"], "bottom");
}

// The choice is made through the constructor because the base fixture builds the runner before any
// test body runs.
class NoAdsCommandsTest : public AdCommandsTest {
protected:
    NoAdsCommandsTest() : AdCommandsTest(/*withAds=*/false) {}
};

TEST_F(NoAdsCommandsTest, WithoutAnAdvertisingServiceTheCommandsSaySo) {
    ASSERT_EQ(engine.service<platform::ads::AdProvider>(), nullptr);
    EXPECT_EQ(ask("ad status")["error"], "the game runs without an advertising service");
    EXPECT_EQ(ask("ad wait")["error"], "the game runs without an advertising service");
}

}  // namespace
