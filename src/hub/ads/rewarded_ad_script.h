#pragma once
// The rewarded video of the continue offer, on the run scene's "Main Camera".
//
// The run asks for a video when the continue panel opens with too few diamonds
// (loadRewardad), shows it from its watch-video button (UserChoseToWatchAd), and
// polls two stored keys each frame: "adLoaded" (1 while a video is ready) and
// "RewardDone" (1 once a showing closed after the video ran to its end; the run
// then adds the videoRewardDiamonds itself and stores 0 back). Nothing loads until the
// run asks. A failed load is retried at once, every close starts the next load.
//
// The SDK's events reach the handlers on the main thread (the ads module runs
// them once per frame); each handler writes a line naming its event to the log.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace platform {
class PrefsStore;
}

namespace game::hub {

class rewardedAdScript final : public platform::Component {
public:
    // The rewarded ad unit id, passed to the SDK at every load. Empty: filled from
    // the game's settings when the component is created (ad_unit_ids.h).
    std::string rewardedAdUnitId;

    // The ad being loaded or shown; a new one replaces it at every load.
    std::shared_ptr<platform::ads::RewardedAd> rewardedAd;
    // 1 from the reward event until the close of the same showing.
    int getTheRwerd = 0;

    // A fresh ad for the unit id, with the six handlers, loading a default request.
    // The ad it replaces is simply dropped.
    void loadRewardad();
    // Shows the video when the current ad has loaded; otherwise does nothing.
    void UserChoseToWatchAd();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(double amount, const std::string& type);
    void HandleRewardedAdClosed();

    // A short message on the phone's screen, already in the player's language;
    // skipped silently without a device.
    // (The game's name for it starts with an underscore and a capital letter,
    // which C++ keeps for the compiler, hence the plain name.)
    void ShowAndroidToastMessage(std::string_view message);

    void awake() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "rewardedAdScript"; }

private:
    platform::PrefsStore* store() const;
    // The toast of text identifier `id` in the player's language.
    void showToastText(std::string_view id);
};

// The diamonds a video watched to its end earns the run (the run adds them).
inline constexpr int videoRewardDiamonds = 10;

// The toasts the player sees around a video: text identifiers of the language
// table (assets/i18n/en.txt). The opening toast's "{diamonds}" is
// videoRewardDiamonds.
namespace rewarded_toast {
inline constexpr std::string_view opening = "rewardedToastOpening";
inline constexpr std::string_view failedToShow = "rewardedToastFailedToShow";
inline constexpr std::string_view closedEarly = "rewardedToastClosedEarly";
}  // namespace rewarded_toast

}  // namespace game::hub
