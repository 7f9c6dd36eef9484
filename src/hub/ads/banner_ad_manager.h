#pragma once
// A banner at the bottom of the screen for as long as its object exists and is
// enabled. It is requested when the component is created (and again by a
// control bound to onCLickShowBanner); disabling or destroying the component
// hides and destroys it, so a scene change takes it away. Enabling the
// component again brings nothing back until the next RequestBanner. A banner
// that fails to load is not retried.

#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace game::hub {

class bannerAdManager final : public platform::Component {
public:
    // The banner requested last (none once destroyed).
    std::shared_ptr<platform::ads::BannerView> bannerView;
    // The banner ad unit id. Empty: filled from the game's settings when the
    // component is created (ad_unit_ids.h).
    std::string bannerID;
    // Kept on the component like in the scene, not used by the banner.
    std::string interstitialID;

    // A smart banner at the bottom with a default request. A banner requested
    // before is hidden and destroyed first: a view the game no longer holds could
    // never be taken off the screen again.
    void RequestBanner();
    void onCLickShowBanner() { RequestBanner(); }
    // Hides the banner, then destroys it.
    void destroyAd();

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "bannerAdManager"; }
};

}  // namespace game::hub
