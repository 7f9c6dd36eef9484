// The console's ad commands: what the advertising SDK shows, its close control,
// and waiting for a showing ad to run to its end (a video watched whole).

#include "app/console/command_sets.h"

#include "app/console/console_context.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace app::console {
namespace {

using platform::ads::AdProvider;
using platform::ads::ShowingAd;

AdProvider& provider(const ConsoleContext& c) {
    AdProvider* ads = c.engine.service<AdProvider>();
    if (ads == nullptr) throw CommandError{"the game runs without an advertising service"};
    return *ads;
}

const char* kindName(ShowingAd::Kind kind) { return kind == ShowingAd::Kind::rewarded ? "rewarded" : "interstitial"; }

nlohmann::json state(const AdProvider& ads) {
    nlohmann::json answer;
    const std::optional<ShowingAd> showing = ads.showing();
    answer["showing"] = showing ? nlohmann::json(kindName(showing->kind)) : nlohmann::json(nullptr);
    if (showing) answer["secondsLeft"] = showing->secondsLeft;
    const auto banner = ads.visibleBanner();
    answer["banner"] = !banner ? nlohmann::json(nullptr)
                               : nlohmann::json(*banner == platform::ads::BannerPosition::top ? "top" : "bottom");
    return answer;
}

ShowingAd showingOrThrow(const AdProvider& ads) {
    const std::optional<ShowingAd> showing = ads.showing();
    if (!showing) throw CommandError{"no ad is on show"};
    return *showing;
}

nlohmann::json status(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "ad status");
    return state(provider(c));
}

// The SDK's close control. Its events reach the game in the next frame.
nlohmann::json close(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "ad close");
    AdProvider& ads = provider(c);
    const ShowingAd showing = showingOrThrow(ads);
    ads.pressClose();
    nlohmann::json answer = state(ads);
    answer["closed"] = kindName(showing.kind);
    return answer;
}

// Frames until the ad on show ends by itself, and no more than its own length
// and a second: the handlers of its end have run when this answers.
nlohmann::json wait(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "ad wait");
    AdProvider& ads = provider(c);
    const ShowingAd showing = showingOrThrow(ads);
    const double step = c.frameSeconds > 0.0 ? c.frameSeconds : 1.0 / 60.0;
    const auto limit = static_cast<std::uint64_t>(std::ceil((std::max(0.0, showing.secondsLeft) + 1.0) / step));
    std::uint64_t ran = 0;
    while (ads.showing() && ran < limit) {
        if (c.runFrames(1) == 0) break;  // the game quit
        ++ran;
    }
    nlohmann::json answer = state(ads);
    answer["frames"] = ran;
    answer["ended"] = kindName(showing.kind);
    if (answer["showing"].is_string()) throw CommandError{"the ad did not end after " + std::to_string(ran) + " frames"};
    return answer;
}

}  // namespace

void addAdCommands(CommandRegistry& registry) {
    registry.add({"ad status", "ad status", "what the advertising SDK shows: a full-screen ad, a banner", status});
    registry.add({"ad close", "ad close", "press the close control of the ad on show (a video closed early earns nothing)",
                  close});
    registry.add({"ad wait", "ad wait", "run frames until the ad on show ends by itself (a video watched to its end)",
                  wait});
}

}  // namespace app::console
