/*
 * Collects the three ad unit ids, taking them from the engine's service when one is provided and
 * from environment variables otherwise.
 */
#include "hub/ads/ad_unit_ids.h"

#include <cstdlib>

#include "platform/core/engine.h"

namespace game::hub {
namespace {

std::string environmentValue(const char* name) {
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

AdUnitIds AdUnitIds::fromEnvironment() {
    AdUnitIds ids;
    ids.rewarded = environmentValue("RUNNER_AD_REWARDED_ID");
    ids.interstitial = environmentValue("RUNNER_AD_INTERSTITIAL_ID");
    ids.banner = environmentValue("RUNNER_AD_BANNER_ID");
    return ids;
}

AdUnitIds adUnitIdsFor(const platform::Engine& engine) {
    if (const AdUnitIds* provided = engine.service<AdUnitIds>()) return *provided;
    return AdUnitIds::fromEnvironment();
}

}  // namespace game::hub
