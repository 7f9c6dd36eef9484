// The rewarded video of the continue offer, against the simulated SDK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads_test_support.h"
#include "platform/core/log.h"

namespace {

using ads_test::AdsFixture;
using game::hub::rewardedAdScript;
namespace toast = ads_test::english_toast;
namespace log = platform::log;

// Follows a rewarded video from the load request to its close and checks the events logged, the
// toasts and two stored flags: adLoaded, 1 while a video is ready, and RewardDone, written at the
// close. loadRewardad() starts a load, UserChoseToWatchAd() shows the video once it is loaded, and
// the close begins the next load. The tests move time on in steps chosen around one second for a
// load and five for a video. Counts of log lines and store writes show that nothing happened
// twice.
std::size_t countLines(const log::Capture& capture, const std::string& fragment) {
    return static_cast<std::size_t>(std::count_if(capture.lines().begin(), capture.lines().end(),
                                                  [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

class RewardedAdTest : public AdsFixture {
protected:
    // A run scene is loaded for each test, but no video is: a test that needs one calls
    // loadVideo().
    RewardedAdTest() { loadRun(); }

    // Loads a video and waits until "adLoaded" says it is ready.
    void loadVideo() {
        rewarded().loadRewardad();
        seconds(1.1);
        // A fatal failure here ends this helper, not the test that called it.
        ASSERT_EQ(stored("adLoaded"), 1);
    }
};

TEST_F(RewardedAdTest, NothingLoadsUntilTheRunAsks) {
    seconds(3.0);
    EXPECT_EQ(rewarded().rewardedAd, nullptr);
    EXPECT_EQ(store.writesOf("adLoaded"), 0);
    EXPECT_EQ(rewarded().getTheRwerd, 0);
}

TEST_F(RewardedAdTest, WatchedToTheEndSetsRewardDoneOnCloseAndLeavesTheCreditToTheRun) {
    store.setInt("jewelScore", 3);
    const log::Capture capture;
    loadVideo();
    EXPECT_TRUE(capture.contains("reward loaded"));
    EXPECT_TRUE(capture.contains("HandleRewardedAdLoaded event received"));

    rewarded().UserChoseToWatchAd();
    EXPECT_TRUE(capture.contains("reward shown"));
    frames(1);
    EXPECT_EQ(toast(), std::string(toast::opening));
    ASSERT_TRUE(provider->showing().has_value());
    EXPECT_EQ(provider->showing()->unitId, "ca-app-test/rewarded");

    // The video plays; nothing is decided before its end.
    seconds(4.8);
    EXPECT_EQ(store.writesOf("RewardDone"), 0);
    EXPECT_EQ(rewarded().getTheRwerd, 0);
    // With the steps above this adds up to just over five seconds, so the video ends inside this
    // step, and reward and close both arrive in it.
    seconds(0.3);
    EXPECT_FALSE(provider->showing().has_value());
    EXPECT_TRUE(capture.contains("HandleUserEarnedReward event received for 10 diamonds"));
    EXPECT_TRUE(capture.contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(stored("RewardDone"), 1);
    EXPECT_EQ(stored("adLoaded"), 0);
    // Back at 0 although the reward was earned: the close has already turned it into RewardDone.
    EXPECT_EQ(rewarded().getTheRwerd, 0);
    EXPECT_EQ(countLines(capture, "reward loaded"), 2U);  // the close started the next load

    // The run credits the 10 diamonds and stores 0; the component never touches them.
    store.setInt("RewardDone", 0);
    seconds(3.0);
    EXPECT_EQ(stored("adLoaded"), 1);  // the next video is ready
    EXPECT_EQ(stored("RewardDone"), 0);
    EXPECT_EQ(store.writesOf("RewardDone"), 2);  // the close's 1 and the run's 0
    EXPECT_EQ(stored("jewelScore"), 3);
    EXPECT_EQ(stored("jewelScore1"), 0);
    EXPECT_FALSE(toast() == std::string(toast::closedEarly));
}

TEST_F(RewardedAdTest, ClosedEarlyToastsEarnsNothingAndLoadsAgain) {
    store.setInt("RewardDone", 1);  // whatever was there, a close without the reward writes 0
    loadVideo();
    rewarded().UserChoseToWatchAd();
    // Also short of the video's five seconds, so it is still playing when the close is pressed.
    seconds(2.5);  // the opening toast has gone
    ASSERT_TRUE(provider->showing().has_value());
    EXPECT_FALSE(toast().has_value());

    // Started after the first load, so the "reward loaded" line found below can come only from the
    // load that the close began.
    const log::Capture capture;
    provider->pressClose();
    frames(1);
    EXPECT_EQ(toast(), std::string(toast::closedEarly));
    EXPECT_EQ(stored("RewardDone"), 0);
    EXPECT_EQ(stored("adLoaded"), 0);
    EXPECT_FALSE(capture.contains("HandleUserEarnedReward"));
    EXPECT_TRUE(capture.contains("reward loaded"));
    ASSERT_NE(rewarded().rewardedAd, nullptr);
    EXPECT_FALSE(rewarded().rewardedAd->isLoaded());
    seconds(1.1);
    EXPECT_EQ(stored("adLoaded"), 1);
    EXPECT_EQ(stored("RewardDone"), 0);
}

TEST_F(RewardedAdTest, WatchButtonWithNothingLoadedDoesNothing) {
    const log::Capture capture;
    rewarded().UserChoseToWatchAd();  // no ad at all yet
    rewarded().loadRewardad();
    seconds(0.5);
    rewarded().UserChoseToWatchAd();  // still loading
    frames(2);
    EXPECT_FALSE(provider->showing().has_value());
    EXPECT_FALSE(capture.contains("reward shown"));
    EXPECT_FALSE(capture.contains("HandleRewardedAdOpening"));
    EXPECT_FALSE(capture.contains("HandleRewardedAdFailedToShow"));
    EXPECT_FALSE(toast().has_value());
    EXPECT_EQ(store.writesOf("RewardDone"), 0);
}

TEST_F(RewardedAdTest, WithoutNetworkLoadsFailOneAfterAnotherAndAdLoadedStaysZero) {
    bool online = false;
    // The lambda holds the flag by reference, so setting online to true further down changes what
    // later attempts see.
    provider->settings().networkReachable = [&online] { return online; };
    store.setInt("adLoaded", 0);
    const log::Capture capture;
    rewarded().loadRewardad();
    for (int frame = 0; frame < 300; ++frame) {  // 5 s
        engine.runFrame();
        ASSERT_EQ(stored("adLoaded"), 0) << frame;
    }
    // Retried at once after every failure: one attempt per second of load delay.
    const std::size_t failures =
        countLines(capture, "HandleRewardedAdFailedToLoad event received with message: Network error");
    // The fifth failure falls close to the end of the five seconds, so it may or may not be
    // counted.
    EXPECT_GE(failures, 4U);
    EXPECT_LE(failures, 5U);
    // "reward loaded" is logged when a load starts, not when it succeeds, so the attempt still
    // waiting adds one to the failures.
    EXPECT_EQ(countLines(capture, "reward loaded"), failures + 1);
    rewarded().UserChoseToWatchAd();
    EXPECT_FALSE(provider->showing().has_value());

    online = true;  // back in coverage: the next attempt loads
    seconds(1.1);
    EXPECT_EQ(stored("adLoaded"), 1);
}

TEST_F(RewardedAdTest, RewardThenCloseSetsRewardDoneOnceAndTheNextShowingStartsAfresh) {
    loadVideo();
    rewarded().UserChoseToWatchAd();
    seconds(5.2);
    EXPECT_EQ(stored("RewardDone"), 1);
    EXPECT_EQ(store.writesOf("RewardDone"), 1);
    store.setInt("RewardDone", 0);  // the run took the diamonds

    // The load begun at the close has been running since the step above, so this wait is enough
    // for it.
    seconds(1.1);
    ASSERT_EQ(stored("adLoaded"), 1);
    rewarded().UserChoseToWatchAd();
    frames(1);
    EXPECT_EQ(rewarded().getTheRwerd, 0);  // the last showing's reward is not carried over
    seconds(1.0);
    provider->pressClose();
    frames(1);
    EXPECT_EQ(stored("RewardDone"), 0);
    EXPECT_EQ(store.writesOf("RewardDone"), 3);  // 1 (first close), 0 (the run), 0 (second close)
}

TEST_F(RewardedAdTest, AShowingTheSdkCannotStartToastsAndChangesNothing) {
    loadVideo();
    // Another full-screen ad is up: the video cannot start.
    game::hub::interstitialAdManager& other = interstitial();
    other.RequestInterstitial();
    seconds(1.1);
    // The interstitial takes the screen first and is still up after the steps below, since it
    // needs about three seconds to close by itself.
    other.ShowInterstitial();
    ASSERT_TRUE(provider->showing().has_value());
    frames(1);
    seconds(2.1);  // the interstitial's own frames; no toast around

    const log::Capture capture;
    rewarded().UserChoseToWatchAd();
    frames(1);
    EXPECT_TRUE(capture.contains("HandleRewardedAdFailedToShow event received with message: "));
    EXPECT_EQ(toast(), std::string(toast::failedToShow));
    // A showing that could not start does not use the video up: it stays loaded, adLoaded stays 1
    // and no RewardDone is written.
    EXPECT_EQ(stored("adLoaded"), 1);
    EXPECT_TRUE(rewarded().rewardedAd->isLoaded());
    EXPECT_EQ(store.writesOf("RewardDone"), 0);
}

TEST_F(RewardedAdTest, AnEventAfterTheSceneEndedReachesNoOne) {
    const log::Capture capture;
    rewarded().loadRewardad();
    seconds(0.5);
    // An empty scene under the name "start" ends the run halfway through the load, so the
    // component is gone when the load's second is up.
    engine.scenes().add("start", [](platform::Scene&) {});
    ASSERT_TRUE(engine.scenes().load("start"));
    seconds(2.0);
    EXPECT_FALSE(capture.contains("HandleRewardedAdLoaded"));
    EXPECT_EQ(store.writesOf("adLoaded"), 0);
}

TEST_F(RewardedAdTest, TheSceneGivenUnitIdWinsOverTheSettings) {
    engine.scenes().add("beach", [](platform::Scene& scene) {
        // The id is set while the scene is built, ahead of any load, and the settings' value must
        // not overwrite it.
        scene.createObject("Main Camera").addComponent<rewardedAdScript>().rewardedAdUnitId = "ca-app-beach/video";
    });
    ASSERT_TRUE(engine.scenes().load("beach"));
    EXPECT_EQ(rewarded().rewardedAdUnitId, "ca-app-beach/video");
    loadVideo();
    rewarded().UserChoseToWatchAd();
    ASSERT_TRUE(provider->showing().has_value());
    EXPECT_EQ(provider->showing()->unitId, "ca-app-beach/video");
}

TEST_F(RewardedAdTest, WithoutADeviceTheToastsAreSkipped) {
    engine.provide<platform::device::Device>(nullptr);
    loadVideo();
    rewarded().UserChoseToWatchAd();
    seconds(1.0);
    provider->pressClose();
    frames(1);
    // Asked of the fixture's device directly, because the engine no longer has one to give.
    EXPECT_FALSE(device.currentToast().has_value());
    EXPECT_EQ(stored("RewardDone"), 0);
    engine.provide<platform::device::Device>(&device);
}

}  // namespace
