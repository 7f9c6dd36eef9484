#pragma once
// What the run asks of the ad components on its scene's "Main Camera": a
// rewarded video loaded for the continue offer, an interstitial requested when
// a continue follows the first counted hazard contact. A scene without the
// camera or the component gets a logged warning and no ad; the run goes on.

namespace game {

class move_sc;

namespace ads {

// loadRewardad of the camera's rewardedAdScript.
void loadRewardedVideo(move_sc& run);
// requestTheAd of the camera's interstitialAdManager.
void requestInterstitial(move_sc& run);

}  // namespace ads
}  // namespace game
