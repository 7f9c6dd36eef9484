#pragma once
// How the desktop game sets up its stand-in for the advertising SDK: the
// defaults of SimulatedAdSettings, changed by the environment, so a player or a
// scenario test can try a slow, an empty or an unreachable ad network.
//
//   RUNNER_AD_FILL_RATE          chance that a load succeeds, 0 to 1
//   RUNNER_AD_LOAD_SECONDS       time until a load completes or fails, 0 to 600
//   RUNNER_AD_VIDEO_SECONDS      a rewarded video's length, 0.1 to 600
//   RUNNER_AD_INTERSTITIAL_SECONDS  an interstitial's length, 0.1 to 600
//   RUNNER_OFFLINE               non-empty and not "0": every load fails (no network)
//
// A value that is not a number in its range is logged and the default kept.

#include <cstdint>
#include <optional>

#include "platform/ads/simulated_ads.h"

namespace game::hub {

// `seed` (the game's --seed) makes the fill decisions repeat from run to run.
platform::ads::SimulatedAdSettings simulatedAdSettingsFromEnvironment(std::optional<std::uint64_t> seed = {});

}  // namespace game::hub
