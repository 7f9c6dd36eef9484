#pragma once
// A desktop stand-in for the advertising SDK in test mode. Loads complete or fail
// after a delay (fill rate, delay and network reachability are settings); a shown
// ad is a full-screen overlay with a countdown and a close control; closing a
// rewarded video early earns nothing, watching it to the end raises the reward
// event and then the close event. Everything runs on the main thread inside
// advance(), so seeded headless runs repeat exactly.

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/ads/ads.h"

namespace platform::ads {

struct SimulatedAdSettings {
    double fillRate = 1.0;            // chance that a load succeeds
    double loadDelaySeconds = 1.0;    // time until a load completes or fails
    double videoSeconds = 5.0;        // a rewarded video's length
    double interstitialSeconds = 3.0; // an interstitial closes itself after this
    double rewardAmount = 10.0;
    std::string rewardType = "diamonds";
    unsigned seed = 1;
    std::function<bool()> networkReachable;  // none: always reachable
};

class SimulatedAdProvider final : public AdProvider {
public:
    explicit SimulatedAdProvider(SimulatedAdSettings settings = {});
    ~SimulatedAdProvider() override;

    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& unitId, BannerSize size,
                                                 BannerPosition position) override;

    void advance(double realSeconds) override;
    std::optional<ShowingAd> showing() const override;
    void pressClose() override;
    std::optional<BannerPosition> visibleBanner() const override;

    SimulatedAdSettings& settings() { return settings_; }

    // Shared with the ad objects it creates.
    struct State;

private:
    SimulatedAdSettings settings_;
    std::shared_ptr<State> state_;
};

}  // namespace platform::ads
