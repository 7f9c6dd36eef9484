#pragma once
// The full-screen interstitial of the run scenes, on "Main Camera".
//
// Every second fatal hazard contact shows one, counted across runs and restarts
// of the app in the stored key "AdCounter" (0 or 1). The hazards run the
// counting step (countFatalContactForInterstitial); so that an ad is loading
// whenever the next fatal contact is the one that shows, a run scene created
// while "AdCounter" is not 0 requests one at once, and the run's continue calls
// requestTheAd when the counter holds 1.

#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace platform {
class Engine;
}

namespace game::hub {

class interstitialAdManager final : public platform::Component {
public:
    // The interstitial ad unit id. Empty: filled from the game's settings when the
    // component is created (ad_unit_ids.h).
    std::string interstitialID;
    // The ad requested last; none until the first request.
    std::shared_ptr<platform::ads::InterstitialAd> interstitial;

    // A fresh interstitial for the unit id, loading a default request.
    void RequestInterstitial();
    void requestTheAd() { RequestInterstitial(); }
    // Shows the interstitial when it has loaded, else nothing. Before any request
    // there is nothing to show: that is logged as "error" and the run goes on.
    void ShowInterstitial();
    // Bound to a control in the scene; does nothing here.
    void onCLickShowBanner() {}

    void awake() override;
    void start() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "interstitialAdManager"; }
};

// The counting step of a fatal hazard contact (the caller has checked that the
// player was neither in super power nor already dead): with "AdCounter" at 1 it
// stores 0 and shows the interstitial of "Main Camera"; otherwise it stores the
// counter plus 1. A stored value other than 0 or 1 cannot come from the game: it
// is logged and counted as 0.
void countFatalContactForInterstitial(platform::Engine& engine);

}  // namespace game::hub
