// The bottom banner lives with its component.
#include <gtest/gtest.h>

#include "ads_test_support.h"
#include "hub/ads/banner_ad_manager.h"

namespace {

using ads_test::AdsFixture;
using game::hub::bannerAdManager;
using platform::ads::BannerPosition;

// Runs a bannerAdManager through scene loads, enabling, hiding and repeated requests, and reads
// the outcome from the simulated ad provider. The constructor has already loaded the scene
// "start", so the first request is pending when a test body begins. A loaded banner appears once
// seconds() has carried the engine past the load delay, so checks of what is on screen follow such
// a wait.
class BannerTest : public AdsFixture {
protected:
    BannerTest() {
        engine.scenes().add("start", [](platform::Scene& scene) {
            scene.createObject("bannerHolder").addComponent<bannerAdManager>();
        });
        EXPECT_TRUE(engine.scenes().load("start"));
    }
    bannerAdManager& banner() const {
        return ads_test::required(ads_test::required(engine.find("bannerHolder"), "bannerHolder").getComponent<bannerAdManager>(),
                                  "bannerAdManager");
    }
};

TEST_F(BannerTest, RequestedAtCreationAndShownAtTheBottomOnceLoaded) {
    ASSERT_NE(banner().bannerView, nullptr);
    EXPECT_EQ(banner().bannerID, "ca-app-test/banner");
    EXPECT_FALSE(provider->visibleBanner().has_value());
    seconds(1.1);
    EXPECT_EQ(provider->visibleBanner(), BannerPosition::bottom);
}

TEST_F(BannerTest, DisablingRemovesItAndEnablingDoesNotBringItBackUntilRequested) {
    seconds(1.1);
    ASSERT_TRUE(provider->visibleBanner().has_value());
    banner().setEnabled(false);
    EXPECT_FALSE(provider->visibleBanner().has_value());
    EXPECT_EQ(banner().bannerView, nullptr);

    banner().setEnabled(true);
    // Two seconds outlast the load delay, so a request made by enabling would have put a banner on
    // screen by now.
    seconds(2.0);
    EXPECT_FALSE(provider->visibleBanner().has_value());

    banner().onCLickShowBanner();
    seconds(1.1);
    EXPECT_EQ(provider->visibleBanner(), BannerPosition::bottom);
}

TEST_F(BannerTest, HidingTheObjectOrChangingTheSceneRemovesIt) {
    seconds(1.1);
    ads_test::required(engine.find("bannerHolder"), "bannerHolder").setActive(false);
    EXPECT_FALSE(provider->visibleBanner().has_value());

    ASSERT_TRUE(engine.scenes().load("start"));
    seconds(1.1);
    ASSERT_TRUE(provider->visibleBanner().has_value());
    loadRun();  // the run scenes carry no banner
    EXPECT_FALSE(provider->visibleBanner().has_value());
}

TEST_F(BannerTest, ASecondRequestReplacesTheFirstBanner) {
    seconds(1.1);
    // Held here because RequestBanner() puts another view in bannerView, and the old one must
    // still be asked whether it is visible.
    const auto first = banner().bannerView;
    ASSERT_TRUE(first->isVisible());
    banner().RequestBanner();
    EXPECT_FALSE(first->isVisible());  // taken down, not left on screen out of reach
    EXPECT_NE(banner().bannerView, first);
    seconds(1.1);
    EXPECT_TRUE(banner().bannerView->isVisible());

    banner().destroyAd();
    EXPECT_FALSE(provider->visibleBanner().has_value());
    banner().destroyAd();  // nothing left to destroy
    EXPECT_EQ(banner().bannerView, nullptr);
}

TEST_F(BannerTest, ABannerThatFailsToLoadIsNotRetried) {
    ASSERT_TRUE(engine.scenes().load("mainJungle"));
    // Set between two scene loads: the constructor's request went out with the default fill rate,
    // so "start" is loaded again to make one that fails.
    provider->settings().fillRate = 0.0;
    ASSERT_TRUE(engine.scenes().load("start"));
    seconds(1.1);
    // From here a retry would succeed and show, so the empty screen after three more seconds
    // proves that none was made.
    provider->settings().fillRate = 1.0;
    seconds(3.0);
    EXPECT_FALSE(provider->visibleBanner().has_value());
}

}  // namespace
