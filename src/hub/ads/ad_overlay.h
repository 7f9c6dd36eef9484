#pragma once
// What the advertising SDK puts over the game, drawn with the engine's UI
// widgets on a canvas above every other: while a full-screen ad shows, a dark
// screen with the "Ad" badge, the kind of ad, the seconds left and a close
// button (which is the SDK's close control: closing a video early earns
// nothing); a strip at the bottom (or top) edge while a banner is visible; and
// the device's current toast, since on a phone toasts float over everything.
//
// It reads the advertising service and the device from the engine each frame.
// The ads module (ads_module.h) puts one into every scene; a scene may also
// carry its own, and then the module adds none.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
}

namespace platform::ui {
class Text;
}

namespace game::hub {

// The overlay's words: text identifiers of assets/i18n/en.txt.
namespace ad_overlay_text {
inline constexpr std::string_view badge = "adOverlayBadge";
inline constexpr std::string_view secondsCaption = "adOverlaySeconds";
inline constexpr std::string_view close = "adOverlayClose";
inline constexpr std::string_view banner = "adOverlayTestBanner";
inline constexpr std::string_view rewardedTitle = "adOverlayRewardedTitle";
inline constexpr std::string_view interstitialTitle = "adOverlayInterstitialTitle";
}  // namespace ad_overlay_text

class AdOverlay final : public platform::Component {
public:
    // Above every canvas of the game's scenes.
    static constexpr int canvasOrder = 30000;

    // Brings the drawn parts in line with the SDK and the device now.
    void refresh();
    // The close control of the ad on show.
    void pressClose();

    void awake() override;
    void update() override { refresh(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "AdOverlay"; }

private:
    platform::Ref<platform::GameObject> screen_;
    platform::Ref<platform::ui::Text> title_;
    platform::Ref<platform::ui::Text> countdown_;
    platform::Ref<platform::GameObject> banner_;
    platform::Ref<platform::GameObject> toast_;
    platform::Ref<platform::ui::Text> toastText_;
    bool bannerAtTop_ = false;
};

}  // namespace game::hub
