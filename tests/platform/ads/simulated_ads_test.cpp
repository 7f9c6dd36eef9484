/*
 * Checks the simulated ad provider, which stands in for an ad network: loads finish, videos play
 * and events arrive as the tests move its clock. Nothing happens in real time, so each test
 * creates an ad, asks for a load, advances past the delay, shows the ad and then compares what was
 * reported. Rewarded ads report through recorded handlers, while interstitials and banners are
 * judged mostly by what the provider says is on screen. Handlers have to be set before the clock
 * moves, or the events go unrecorded.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/simulated_ads.h"

namespace platform::ads {
namespace {

// Records every event of a rewarded ad in order.
struct RewardedRecorder {
    // The handlers below capture this, so the recorder must stay in place and outlive the ad; the
    // tests declare it before the ad for that reason.
    std::vector<std::string> events;
    RewardedAd::Handlers handlers() {
        return {
            [this] { events.push_back("loaded"); },
            [this](const std::string& m) { events.push_back("failedToLoad:" + m); },
            [this] { events.push_back("opening"); },
            [this](const std::string&) { events.push_back("failedToShow"); },
            [this](double amount, const std::string&) { events.push_back("reward:" + std::to_string(int(amount))); },
            [this] { events.push_back("closed"); },
        };
    }
};

// The step count is not exact: ten additions of 0.1 come to slightly less than 1.0, so a run of
// 1.0 takes eleven steps. Tests should leave a margin around a delay and not aim at its exact end.
void run(SimulatedAdProvider& ads, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.1) ads.advance(0.1);
}

TEST(SimulatedRewardedAd, WatchedToTheEndEarnsThenCloses) {
    SimulatedAdProvider ads({.loadDelaySeconds = 0.5, .videoSeconds = 2.0});
    RewardedRecorder recorder;
    auto ad = ads.createRewardedAd("unit");
    ad->setHandlers(recorder.handlers());
    ad->loadAd({});
    EXPECT_FALSE(ad->isLoaded());
    run(ads, 0.6);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // Advancing by zero lets the show take effect without using up any of the video's two seconds.
    ads.advance(0.0);
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.showing()->kind, ShowingAd::Kind::rewarded);
    run(ads, 2.1);
    EXPECT_FALSE(ads.showing());
    // The reward comes before the close, so a game can act on the close knowing whether the reward
    // was earned.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening", "reward:10", "closed"}));
    EXPECT_FALSE(ad->isLoaded());  // shown once
}

TEST(SimulatedRewardedAd, ClosedEarlyEarnsNothing) {
    SimulatedAdProvider ads({.loadDelaySeconds = 0.1, .videoSeconds = 5.0});
    RewardedRecorder recorder;
    auto ad = ads.createRewardedAd("unit");
    ad->setHandlers(recorder.handlers());
    ad->loadAd({});
    run(ads, 0.2);
    ad->show();
    run(ads, 1.0);
    // Only about one of the five seconds has played, so the close is reported with no reward
    // before it.
    ads.pressClose();
    ads.advance(0.0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(SimulatedRewardedAd, ShowBeforeLoadedFailsToShow) {
    SimulatedAdProvider ads;
    RewardedRecorder recorder;
    auto ad = ads.createRewardedAd("unit");
    ad->setHandlers(recorder.handlers());
    // A rewarded ad reports a show that comes too early through its handler, whereas an
    // interstitial with no request throws.
    ad->show();
    ads.advance(0.0);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"failedToShow"});
}

TEST(SimulatedRewardedAd, LoadsFailWithoutNetworkOrFill) {
    bool online = false;
    // The network check reads the variable by reference, so changing it later affects the next
    // load of the same provider.
    SimulatedAdProvider ads({.fillRate = 1.0, .loadDelaySeconds = 0.1, .networkReachable = [&] { return online; }});
    RewardedRecorder recorder;
    auto ad = ads.createRewardedAd("unit");
    ad->setHandlers(recorder.handlers());
    ad->loadAd({});
    run(ads, 0.2);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"failedToLoad:Network error"});
    EXPECT_FALSE(ad->isLoaded());

    // With the network back, a fill rate of 0 leaves no fill as the only reason to fail. The same
    // ad object can be loaded again after a failure.
    ads.settings().fillRate = 0.0;
    online = true;
    ad->loadAd({});
    run(ads, 0.2);
    EXPECT_EQ(recorder.events.back(), "failedToLoad:No fill");
}

TEST(SimulatedRewardedAd, DroppedAdRaisesNoEvents) {
    SimulatedAdProvider ads({.loadDelaySeconds = 0.1});
    RewardedRecorder recorder;
    {
        // The ad is destroyed at the end of this block while its load is pending; the run
        // afterwards goes well past the 0.1 second delay.
        auto ad = ads.createRewardedAd("unit");
        ad->setHandlers(recorder.handlers());
        ad->loadAd({});
    }
    run(ads, 0.5);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(SimulatedInterstitialAd, ShowsOnlyWhenLoadedAndThrowsBeforeAnyRequest) {
    SimulatedAdProvider ads({.loadDelaySeconds = 0.1, .interstitialSeconds = 1.0});
    auto ad = ads.createInterstitialAd("unit");
    int closed = 0;
    // Only the close handler is set; loading and showing have to work with the other three empty.
    ad->setHandlers({nullptr, nullptr, nullptr, [&] { ++closed; }});
    EXPECT_THROW(ad->show(), std::logic_error);

    ad->loadAd({});
    ad->show();  // requested but not loaded yet: nothing
    ads.advance(0.0);
    EXPECT_FALSE(ads.showing());

    run(ads, 0.2);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.showing()->kind, ShowingAd::Kind::interstitial);
    run(ads, 1.1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(closed, 1);
}

TEST(SimulatedBanner, ShowsAfterLoadUntilHiddenOrDestroyed) {
    SimulatedAdProvider ads({.loadDelaySeconds = 0.3});
    auto banner = ads.createBannerView("unit", BannerSize::smart, BannerPosition::bottom);
    banner->loadAd({});
    EXPECT_FALSE(ads.visibleBanner());
    run(ads, 0.4);
    EXPECT_EQ(ads.visibleBanner(), BannerPosition::bottom);
    banner->hide();
    EXPECT_FALSE(ads.visibleBanner());

    // Destroyed while its load is on the way: it never appears.
    auto second = ads.createBannerView("unit", BannerSize::smart, BannerPosition::bottom);
    second->loadAd({});
    // The first banner is already hidden, so a visible banner after this could only be the second
    // one.
    second->destroy();
    run(ads, 0.4);
    EXPECT_FALSE(ads.visibleBanner());
    EXPECT_FALSE(second->isVisible());
}

TEST(SimulatedAds, SameSeedSameFills) {
    auto fills = [](unsigned seed) {
        // A new provider for each call starts the random sequence again from the seed; sharing one
        // would continue it.
        SimulatedAdProvider ads({.fillRate = 0.5, .loadDelaySeconds = 0.1, .seed = seed});
        std::string pattern;
        auto ad = ads.createRewardedAd("unit");
        ad->setHandlers({[&] { pattern += 'L'; }, [&](const std::string&) { pattern += 'F'; }});
        for (int i = 0; i < 20; ++i) {
            ad->loadAd({});
            // Running for 0.2 seconds finishes each load before the next is requested, so each
            // round adds one letter.
            run(ads, 0.2);
        }
        return pattern;
    };
    EXPECT_EQ(fills(7), fills(7));
    // Both letters must occur, or two equal strings of nothing but fills would pass without
    // showing any effect of the seed.
    EXPECT_NE(fills(7).find('L'), std::string::npos);
    EXPECT_NE(fills(7).find('F'), std::string::npos);
}

}  // namespace
}  // namespace platform::ads
