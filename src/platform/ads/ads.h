#pragma once
// The advertising SDK as the game sees it: rewarded videos, interstitials and
// banners, each loaded with a default request and reporting its events through
// handlers. Events always reach the handlers on the main thread, inside
// AdProvider::dispatchEvents(), which the frame loop calls once per frame: an SDK
// that reports from its own threads only queues them.
//
// On the phone a real SDK stands behind this interface; on the desktop the
// simulated provider (simulated_ads.h) behaves like one in test mode.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ads {

struct AdRequest {};  // the default request: no targeting, no extras

class RewardedAd {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void(const std::string& message)> failedToShow;
        std::function<void(double amount, const std::string& type)> userEarnedReward;
        std::function<void()> closed;
    };
    virtual ~RewardedAd() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class InterstitialAd {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
    };
    virtual ~InterstitialAd() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Throws std::logic_error when the ad was never requested, like the SDK does.
    virtual void show() = 0;
};

enum class BannerSize { smart };
enum class BannerPosition { bottom, top };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool isVisible() const = 0;
};

// What covers the screen while an ad shows, for drawing and for the console.
struct ShowingAd {
    enum class Kind { rewarded, interstitial };
    Kind kind = Kind::rewarded;
    std::string unitId;
    double secondsLeft = 0.0;  // of the video or of the interstitial
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& unitId, BannerSize size,
                                                         BannerPosition position) = 0;

    // Advances the SDK's own clock (real time: ads play on while the game pauses)
    // and runs the queued event handlers.
    virtual void advance(double realSeconds) = 0;
    // The full-screen ad on show now, if any, and its close control.
    virtual std::optional<ShowingAd> showing() const = 0;
    virtual void pressClose() = 0;
    // Whether a banner is on screen, and at which edge.
    virtual std::optional<BannerPosition> visibleBanner() const = 0;
};

}  // namespace platform::ads
