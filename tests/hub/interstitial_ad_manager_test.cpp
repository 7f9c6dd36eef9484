// The interstitial of every second counted hazard contact, across runs.
#include <gtest/gtest.h>

#include "ads_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

namespace {

using ads_test::AdsFixture;
using game::hub::countFatalContactForInterstitial;
using platform::ads::ShowingAd;
namespace log = platform::log;

// Checks when AdCounter leads to a request, when to a showing, and what is stored afterwards. A
// counted contact takes the counter from 0 to 1 and shows nothing; the next takes it from 1 back
// to 0 and tries to show the interstitial. The ad has to be requested in between, by a scene that
// starts with the counter at 1 or by requestTheAd(), and needs about a second to load.
class InterstitialTest : public AdsFixture {
protected:
    bool interstitialOnShow() const {
        return provider->showing().has_value() && provider->showing()->kind == ShowingAd::Kind::interstitial;
    }
};

TEST_F(InterstitialTest, AFreshInstallRequestsNothingWhenTheFirstRunStarts) {
    loadRun();
    seconds(2.0);
    EXPECT_EQ(interstitial().interstitial, nullptr);
    EXPECT_EQ(store.writesOf("AdCounter"), 0);
}

TEST_F(InterstitialTest, ARunSceneStartedOneContactShortRequestsAtOnce) {
    // Stored before loadRun(), because the component looks at the counter when the scene starts; a
    // later change requests nothing.
    store.setInt("AdCounter", 1);
    loadRun();
    ASSERT_NE(interstitial().interstitial, nullptr);
    EXPECT_FALSE(interstitial().interstitial->isLoaded());
    seconds(1.1);
    EXPECT_TRUE(interstitial().interstitial->isLoaded());
}

// Starting from 0, fatal contacts alternate between counting and showing; the
// ad for the showing one loads either at the next run's start (a restart after
// the death) or from the run's continue (requestTheAd).
TEST_F(InterstitialTest, EverySecondCountedContactShowsTheLoadedInterstitial) {
    for (const bool viaRestart : {true, false}) {
        SCOPED_TRACE(viaRestart ? "restart" : "continue");
        store.setInt("AdCounter", 0);
        loadRun();
        seconds(0.5);

        countFatalContactForInterstitial(engine);
        EXPECT_EQ(stored("AdCounter"), 1);
        frames(1);
        EXPECT_FALSE(provider->showing().has_value());

        // After the restart the new scene finds the counter at 1 and requests by itself; in the
        // continue branch the same scene goes on, so the request must be made explicitly.
        if (viaRestart)
            loadRun();
        else
            interstitial().requestTheAd();
        seconds(1.1);

        countFatalContactForInterstitial(engine);
        EXPECT_EQ(stored("AdCounter"), 0);
        EXPECT_TRUE(interstitialOnShow());
        ASSERT_TRUE(provider->showing().has_value());
        EXPECT_EQ(provider->showing()->unitId, "ca-app-test/interstitial");
        seconds(3.1);  // it closes by itself
        EXPECT_FALSE(provider->showing().has_value());

        countFatalContactForInterstitial(engine);  // and the count begins again
        EXPECT_EQ(stored("AdCounter"), 1);
        EXPECT_FALSE(provider->showing().has_value());
    }
}

TEST_F(InterstitialTest, ShowingBeforeAnyRequestLogsErrorAndTheCounterIsResetAllTheSame) {
    const test_support::ExpectLoggedError expect("error");
    loadRun();
    {
        // A capture of its own, closed before the second part, so that the single line counted
        // here is from ShowInterstitial() alone.
        const log::Capture capture;
        interstitial().ShowInterstitial();
        ASSERT_EQ(capture.lines().size(), 1U);
        EXPECT_NE(capture.lines()[0].find("error"), std::string::npos);
    }
    store.setInt("AdCounter", 1);  // set after the scene start, so nothing was requested
    const log::Capture capture;
    countFatalContactForInterstitial(engine);
    EXPECT_TRUE(capture.contains("error"));
    EXPECT_EQ(stored("AdCounter"), 0);
    EXPECT_FALSE(provider->showing().has_value());
}

TEST_F(InterstitialTest, AnInterstitialThatFailedToLoadShowsNothingAndIsNotRetried) {
    provider->settings().fillRate = 0.0;
    store.setInt("AdCounter", 1);
    const log::Capture capture;
    loadRun();
    seconds(3.5);
    EXPECT_EQ(capture.contains("interstitial failed to load: No fill"), true);
    countFatalContactForInterstitial(engine);
    EXPECT_EQ(stored("AdCounter"), 0);
    EXPECT_FALSE(provider->showing().has_value());
    EXPECT_FALSE(capture.contains("error"));  // requested, just empty
}

TEST_F(InterstitialTest, ACorruptCounterIsLoggedAndCountedFromZero) {
    loadRun();
    // The counter otherwise moves between 0 and 1. Each of these values is taken as 0 and becomes
    // 1, so 7 does not turn into 8 and 2147483647 is not incremented past the int range.
    for (const int corrupt : {7, -3, 2147483647}) {
        store.setInt("AdCounter", corrupt);
        const log::Capture capture;
        countFatalContactForInterstitial(engine);
        EXPECT_EQ(stored("AdCounter"), 1) << corrupt;
        EXPECT_TRUE(capture.contains("out of range")) << corrupt;
        EXPECT_FALSE(provider->showing().has_value());
    }
}

TEST_F(InterstitialTest, ASceneWithoutTheComponentStillCounts) {
    // The first contact, 0 to 1, needs no component. The second, 1 to 0, is due to show an ad,
    // finds no component to do it, logs that and still stores 0.
    engine.scenes().add("bare", [](platform::Scene& scene) { scene.createObject("Main Camera"); });
    ASSERT_TRUE(engine.scenes().load("bare"));
    countFatalContactForInterstitial(engine);
    EXPECT_EQ(stored("AdCounter"), 1);
    const log::Capture capture;
    countFatalContactForInterstitial(engine);
    EXPECT_EQ(stored("AdCounter"), 0);
    EXPECT_TRUE(capture.contains("no interstitialAdManager"));
}

}  // namespace
