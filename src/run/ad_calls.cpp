/*
 * Passes the run's ad requests to components on the scene's camera. Both calls share one template
 * that looks the component up afresh each time, so no pointer is kept between calls, and that logs
 * a failed lookup, so the callers only skip the request.
 */
#include "run/ad_calls.h"

#include <string>

#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "run/move_sc.h"

namespace game::ads {
namespace {

constexpr std::string_view adCamera = "Main Camera";

template <class AdComponent>
AdComponent* onCamera(const move_sc& run, std::string_view what) {
    platform::GameObject* camera = run.find(adCamera);
    // A missing camera and a missing component both end as null, so one warning covers both.
    AdComponent* component = camera != nullptr ? camera->getComponent<AdComponent>() : nullptr;
    if (component == nullptr)
        platform::log::warning("run: no " + std::string(what) + " on \"" + std::string(adCamera) + "\"; no ad");
    return component;
}

}  // namespace

void loadRewardedVideo(move_sc& run) {
    if (auto* video = onCamera<hub::rewardedAdScript>(run, "rewardedAdScript")) video->loadRewardad();
}

void requestInterstitial(move_sc& run) {
    if (auto* interstitial = onCamera<hub::interstitialAdManager>(run, "interstitialAdManager"))
        interstitial->requestTheAd();
}

}  // namespace game::ads
