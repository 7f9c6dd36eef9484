/*
 * Starts from default-built settings and lets each environment variable replace one field, so a
 * missing or rejected value leaves that default alone. Numbers go through one range-checking
 * reader; the seed argument and the offline switch are applied after them.
 */
#include "hub/ads/simulated_ad_settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace game::hub {
namespace {

// The variable's number when it is set, or the value kept.
void readNumber(const char* name, double min, double max, double& value) {
    const char* raw = std::getenv(name);
    if (raw == nullptr || *raw == '\0') return;
    const std::string_view text(raw);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check rejects trailing text such as "0.5x". from_chars accepts "nan", which would
    // pass both range comparisons, so finiteness is tested separately.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed) || parsed < min ||
        parsed > max) {
        platform::log::error(std::string("ads: ") + name + "=\"" + std::string(text) + "\" is not a number from " +
                             std::to_string(min) + " to " + std::to_string(max) + "; keeping " +
                             std::to_string(value));
        return;
    }
    value = parsed;
}

bool offlineForced() {
    const char* raw = std::getenv("RUNNER_OFFLINE");
    // Only the exact text "0" switches this off; "false" or "00" still forces offline.
    return raw != nullptr && *raw != '\0' && std::string_view(raw) != "0";
}

}  // namespace

platform::ads::SimulatedAdSettings simulatedAdSettingsFromEnvironment(std::optional<std::uint64_t> seed) {
    platform::ads::SimulatedAdSettings settings;
    readNumber("RUNNER_AD_FILL_RATE", 0.0, 1.0, settings.fillRate);
    readNumber("RUNNER_AD_LOAD_SECONDS", 0.0, 600.0, settings.loadDelaySeconds);
    readNumber("RUNNER_AD_VIDEO_SECONDS", 0.1, 600.0, settings.videoSeconds);
    readNumber("RUNNER_AD_INTERSTITIAL_SECONDS", 0.1, 600.0, settings.interstitialSeconds);
    // With a 32-bit unsigned the upper half is dropped: 4294967301 gives the same seed as 5.
    if (seed) settings.seed = static_cast<unsigned>(*seed);
    if (offlineForced()) settings.networkReachable = [] { return false; };
    return settings;
}

}  // namespace game::hub
