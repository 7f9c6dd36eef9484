#pragma once
// The ad unit ids the game registered with the advertising service. They are
// settings, not code: the app hands them over as an engine service (the ads
// module does, see ads_module.h), and without one they come from the
// environment:
//
//   RUNNER_AD_REWARDED_ID      the rewarded video of the continue offer
//   RUNNER_AD_INTERSTITIAL_ID  the interstitial of every second hazard death
//   RUNNER_AD_BANNER_ID        the bottom banner
//
// An unset variable is an empty id, as the components start out in the scene.
// A component whose id the scene builder filled keeps it; an empty one is
// filled from here when the component is created.

#include <string>

namespace platform {
class Engine;
}

namespace game::hub {

struct AdUnitIds {
    std::string rewarded;
    std::string interstitial;
    std::string banner;

    static AdUnitIds fromEnvironment();
};

// The ids the app provided (engine.service<AdUnitIds>()), else fromEnvironment().
AdUnitIds adUnitIdsFor(const platform::Engine& engine);

}  // namespace game::hub
