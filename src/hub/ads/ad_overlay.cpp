/*
 * Draws what the ad provider and the device report: a full-screen ad with a countdown, a banner
 * strip and a toast line. awake builds the three parts once, hidden, under one canvas; refresh
 * then asks the services anew and shows, hides and fills the parts to match. A press on close goes
 * to the provider and changes the screen only through a later refresh. awake has to come first,
 * since refresh works on the references it stores.
 */
#include "hub/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "online/i18n_text_translator.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_bidi.h"
#include "platform/ui/text_table.h"

namespace game::hub {
namespace {

namespace ui = platform::ui;
using platform::Color;
using platform::GameObject;
using platform::Vec2;

constexpr Color shade{0.03f, 0.03f, 0.05f, 0.92f};
constexpr Color badgeGold{1.0f, 0.78f, 0.12f, 1.0f};
constexpr Color closeGrey{0.92f, 0.92f, 0.92f, 0.95f};
constexpr Color bannerPaper{0.96f, 0.96f, 0.94f, 1.0f};
constexpr Color inkDark{0.15f, 0.15f, 0.17f, 1.0f};
constexpr Color captionGrey{0.7f, 0.7f, 0.72f, 1.0f};
constexpr Color toastGrey{0.18f, 0.18f, 0.2f, 0.92f};
constexpr float bannerHeight = 96.0f;  // a smart banner on a landscape phone
constexpr float badgeMargin = 10.0f;
constexpr const char* boldFont = "NotoSans-Bold";
namespace text = ad_overlay_text;

// The cast limits the assignment to the layout fields and leaves the rest of the new RectTransform
// alone.
GameObject& child(GameObject& parent, const char* name, const ui::RectLayout& layout) {
    GameObject& object = parent.scene().createObject(name, parent);
    static_cast<ui::RectLayout&>(object.addComponent<ui::RectTransform>()) = layout;
    return object;
}

ui::RectLayout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    ui::RectLayout layout;
    layout.place(anchor, position, size, pivot);
    return layout;
}

// The language's face for the overlay's words, as the screen files' texts get
// it (Arabic switches to the Arabic face of the same weight); none: the font given.
using FontRule = std::function<void(ui::Text&, std::string_view)>;

// The rule runs after setFont because it may replace the face just set; an empty rule leaves the
// given font.
ui::Text& label(GameObject& object, const std::string& words, int size, Color color, const FontRule& rule,
                const char* font = nullptr) {
    ui::Text& t = object.addComponent<ui::Text>();
    t.setText(words);
    t.setFontSize(size);
    t.setColor(color);
    t.alignment = ui::TextAnchor::middleCenter;
    if (font != nullptr) t.setFont(font);
    if (rule) rule(t, {});
    return t;
}

// A corner of the screen seen from the other side: in a language read from the
// right, the badge that names the ad comes first (top right) and the close
// control stands where reading ends (top left), as on an Arabic phone.
ui::RectLayout mirroredCorner(ui::RectLayout layout) {
    // The badge's anchor 0, pivot 0 and x = 48 become anchor 1, pivot 1 and x = -48, the same gap
    // from the other edge. Both anchors must share one x: a stretched pair 0 and 1 would come out
    // as 1 and 0.
    layout.anchorMin.x = 1.0f - layout.anchorMin.x;
    layout.anchorMax.x = 1.0f - layout.anchorMax.x;
    layout.pivot.x = 1.0f - layout.pivot.x;
    layout.anchoredPosition.x = -layout.anchoredPosition.x;
    return layout;
}

// Acts only on a change, since refresh passes the wanted state on each call; an object that is
// gone is skipped.
void show(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get(); o != nullptr && o->activeSelf() != shown) o->setActive(shown);
}

// The anchors stretch from 0 to 1, so a sizeDelta.x of 0 means the full width. Anchor and pivot
// share the same edge, so the strip's height extends inward from it and stays on screen.
ui::RectLayout bannerStrip(bool top) {
    ui::RectLayout layout;
    const float edge = top ? 1.0f : 0.0f;
    layout.anchorMin = {0.0f, edge};
    layout.anchorMax = {1.0f, edge};
    layout.pivot = {0.5f, edge};
    layout.anchoredPosition = {};
    layout.sizeDelta = {0.0f, bannerHeight};
    return layout;
}

// Rounds up, so 4.2 reads 5 and 0.3 still reads 1; 0 appears only when no time is left, and a
// negative rest also reads 0.
std::string wholeSecondsLeft(double seconds) {
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, seconds))));
}

}  // namespace

void AdOverlay::awake() {
    GameObject& root = gameObject();
    root.addComponent<ui::Canvas>().sortingOrder = canvasOrder;
    const ui::TextTable& texts = ui::texts(engine());
    const FontRule fonts = online::screenTextFonts(engine().service<platform::PrefsStore>());
    const std::string badgeWords = texts.get(text::badge);
    // The direction is read from the translated word itself, so the corners follow the language
    // the badge is shown in.
    const bool fromTheRight = ui::readsRightToLeft(badgeWords);
    const auto corner = [fromTheRight](ui::RectLayout layout) {
        return fromTheRight ? mirroredCorner(layout) : layout;
    };

    // The full-screen ad: it catches every press, so the game below gets none.
    GameObject& screen = child(root, "adScreen", ui::RectLayout::filling());
    screen.addComponent<ui::Image>().setColor(shade);
    GameObject& badge =
        child(screen, "adBadge", corner(at({0.0f, 1.0f}, {48.0f, -48.0f}, {150.0f, 76.0f}, {0.0f, 1.0f})));
    badge.addComponent<ui::Image>().setColor(badgeGold);
    // "Ad" is short; its translations ("Anzeige", "Реклама", "विज्ञापन") shrink to
    // stay on the badge, a little in from its edges.
    ui::RectLayout inset = ui::RectLayout::filling();
    // On a stretched layout sizeDelta is added to the parent's size: -20 leaves the word 130 of
    // the badge's 150.
    inset.sizeDelta = {-badgeMargin * 2.0f, 0.0f};
    label(child(badge, "adLabel", inset), badgeWords, 46, inkDark, fonts, boldFont).minFontSize = 26;
    title_ = &label(child(screen, "adTitle", at({0.5f, 0.5f}, {0.0f, 150.0f}, {1400.0f, 130.0f})), "", 84,
                    Color::white(), fonts, boldFont);
    // Digits are the same in every language: the countdown keeps its Latin face.
    countdown_ = &label(child(screen, "adCountdown", at({0.5f, 0.5f}, {0.0f, -20.0f}, {600.0f, 200.0f})), "", 150,
                        Color::white(), {}, boldFont);
    label(child(screen, "adCountdownCaption", at({0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 70.0f})),
          texts.get(text::secondsCaption), 44, captionGrey, fonts);
    GameObject& close =
        child(screen, "adCloseButton", corner(at({1.0f, 1.0f}, {-48.0f, -48.0f}, {120.0f, 120.0f}, {1.0f, 1.0f})));
    ui::Image& closeImage = close.addComponent<ui::Image>();
    closeImage.setColor(closeGrey);
    ui::Button& closeButton = close.addComponent<ui::Button>();
    closeButton.targetGraphic = &closeImage;
    // The listener captures a Ref and not a bare pointer, so a click after the overlay is gone
    // finds null and does nothing.
    const platform::Ref<AdOverlay> self(*this);
    closeButton.onClick.addListener([self] {
        if (AdOverlay* overlay = self.get()) overlay->pressClose();
    });
    label(child(close, "adCloseLabel", ui::RectLayout::filling()), texts.get(text::close), 64, inkDark, fonts,
          boldFont);
    // Hidden until refresh finds an ad; left active, it would catch the game's presses.
    screen.setActive(false);
    screen_ = screen.ref();

    // Starts at the bottom, and bannerAtTop_ must agree by being false here: refresh moves the
    // strip only when the flag differs from the edge wanted.
    GameObject& banner = child(root, "adBanner", bannerStrip(false));
    banner.addComponent<ui::Image>().setColor(bannerPaper);
    label(child(banner, "adBannerLabel", ui::RectLayout::filling()), texts.get(text::banner), 40, inkDark, fonts);
    banner.setActive(false);
    banner_ = banner.ref();

    // Last, so it floats over the ad as a phone's toast does; presses pass through.
    GameObject& toast = child(root, "adToast", at({0.5f, 0.0f}, {0.0f, 160.0f}, {1560.0f, 130.0f}, {0.5f, 0.0f}));
    ui::Image& toastImage = toast.addComponent<ui::Image>();
    toastImage.setColor(toastGrey);
    toastImage.raycastTarget = false;
    GameObject& toastLine = child(toast, "adToastText", at({0.5f, 0.5f}, {}, {1480.0f, 120.0f}));
    toastText_ = &label(toastLine, "", 36, Color::white(), fonts);
    toast.setActive(false);
    toast_ = toast.ref();

    // Has to come last, when the parts exist; an ad, banner or toast already under way then shows
    // at once.
    refresh();
}

// A missing service counts as nothing to show, so its parts are hidden and not left in their last
// state.
void AdOverlay::refresh() {
    const platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>();
    const std::optional<platform::ads::ShowingAd> showing =
        provider != nullptr ? provider->showing() : std::nullopt;
    show(screen_, showing.has_value());
    if (showing) {
        const bool rewarded = showing->kind == platform::ads::ShowingAd::Kind::rewarded;
        if (title_) title_->setText(ui::texts(engine()).get(rewarded ? text::rewardedTitle : text::interstitialTitle));
        if (countdown_) countdown_->setText(wholeSecondsLeft(showing->secondsLeft));
    }

    const std::optional<platform::ads::BannerPosition> banner =
        provider != nullptr ? provider->visibleBanner() : std::nullopt;
    show(banner_, banner.has_value());
    // Without a banner `top` is false, which could pass for a move to the bottom; testing `banner`
    // as well leaves a hidden strip where it was.
    const bool top = banner == platform::ads::BannerPosition::top;
    if (banner && top != bannerAtTop_) {
        bannerAtTop_ = top;
        if (auto* rect = banner_ ? banner_->getComponent<ui::RectTransform>() : nullptr)
            static_cast<ui::RectLayout&>(*rect) = bannerStrip(top);
    }

    const platform::device::Device* device = engine().service<platform::device::Device>();
    const std::optional<std::string> toast = device != nullptr ? device->currentToast() : std::nullopt;
    show(toast_, toast.has_value());
    // Written on each refresh, as one toast can follow another with no hidden moment between them.
    if (toast && toastText_) toastText_->setText(*toast);
}

// Only passes the press on: the ad screen goes once showing() reports no ad, so a press the
// provider ignores leaves it up.
void AdOverlay::pressClose() {
    if (platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>()) provider->pressClose();
}

// Without a provider nothing is written. The two ad keys are there only while an ad shows, so a
// reader must allow for their absence, while bannerVisible is written either way. The seconds are
// not rounded: 4.2 here where the screen says 5.
void AdOverlay::describe(nlohmann::json& out) const {
    const platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>();
    if (provider == nullptr) return;
    if (const auto showing = provider->showing()) {
        out["adShowing"] = showing->kind == platform::ads::ShowingAd::Kind::rewarded ? "rewarded" : "interstitial";
        out["adSecondsLeft"] = showing->secondsLeft;
    }
    out["bannerVisible"] = provider->visibleBanner().has_value();
}

}  // namespace game::hub
