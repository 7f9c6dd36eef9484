// What the SDK puts over the game: the full-screen ad with its countdown and
// close button, the banner strip and the toast, drawn with the UI widgets.
#include <gtest/gtest.h>

#include <cstring>

#include "ads_test_support.h"
#include "hub/ads/ad_overlay.h"
#include "hub/ads/banner_ad_manager.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

namespace ui = platform::ui;
namespace toast = ads_test::english_toast;

class AdOverlayTest : public ads_test::AdsFixture {
protected:
    AdOverlayTest() : AdsFixture(/*overlay=*/true) { loadRun(); }

    bool shown(const char* name) const { return engine.find(name) != nullptr; }
    std::string textOf(const char* name) const {
        platform::GameObject* object = engine.find(name);
        if (object == nullptr) return "<hidden>";
        return ads_test::required(object->getComponent<ui::Text>(), name).text();
    }
    const ui::Text& textNamed(const char* name) const {
        return ads_test::required(ads_test::required(engine.find(name), name).getComponent<ui::Text>(), name);
    }
    platform::render::ScreenRect rectOf(const char* name) const {
        return ui::screenRectOf(ads_test::required(engine.find(name), name));
    }
    void tapOn(const char* name) {
        const platform::render::ScreenRect rect = ui::screenRectOf(ads_test::required(engine.find(name), name));
        input.pointer().tap({rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f});
        frames(1);
    }
    void startVideo() {
        rewarded().loadRewardad();
        seconds(1.1);
        rewarded().UserChoseToWatchAd();
        frames(1);
    }

    platform::input::InputModule& input = runner.modules().input();
    ui::UiSystem& uiSystem = runner.modules().ui();
};

TEST_F(AdOverlayTest, OneOverlayJoinsEachSceneAboveEveryCanvas) {
    game::hub::AdOverlay* overlay = ads->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(&overlay->scene(), engine.activeScene());
    EXPECT_EQ(overlay->gameObject().getComponent<ui::Canvas>()->sortingOrder, game::hub::AdOverlay::canvasOrder);
    EXPECT_FALSE(shown("adScreen"));
    EXPECT_FALSE(shown("adBanner"));
    EXPECT_FALSE(shown("adToast"));
    frames(2);
    loadRun();
    frames(1);
    ASSERT_NE(ads->overlay(), nullptr);
    EXPECT_EQ(&ads->overlay()->scene(), engine.activeScene());
    int overlays = 0;
    for (const auto& object : engine.activeScene()->objects())
        if (object->getComponent<game::hub::AdOverlay>() != nullptr) ++overlays;
    EXPECT_EQ(overlays, 1);
}

TEST_F(AdOverlayTest, AVideoCoversTheScreenCountsDownAndEndsByItself) {
    startVideo();
    ASSERT_TRUE(shown("adScreen"));
    EXPECT_EQ(textOf("adLabel"), "Ad");
    EXPECT_EQ(textOf("adTitle"), "Rewarded video");
    EXPECT_EQ(textOf("adCountdown"), "5");
    EXPECT_EQ(textOf("adToastText"), std::string(toast::opening));
    seconds(2.0);
    EXPECT_EQ(textOf("adCountdown"), "3");
    seconds(3.1);
    EXPECT_FALSE(shown("adScreen"));
    EXPECT_EQ(stored("RewardDone"), 1);
}

TEST_F(AdOverlayTest, TheCloseButtonEndsTheVideoEarlyAndPressesNeverReachTheGame) {
    int gameTaps = 0;
    platform::GameObject& hud = engine.activeScene()->createObject("hud");
    hud.addComponent<ui::Canvas>();
    platform::GameObject& jump = engine.activeScene()->createObject("jumpControl", hud);
    jump.addComponent<ui::Image>();
    jump.addComponent<ui::Button>().onClick.addListener([&gameTaps] { ++gameTaps; });

    startVideo();
    tapOn("adCountdown");  // the middle of the screen: the ad takes it
    EXPECT_EQ(gameTaps, 0);
    EXPECT_TRUE(provider->showing().has_value());
    seconds(2.1);

    tapOn("adCloseButton");
    frames(1);
    EXPECT_FALSE(shown("adScreen"));
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(stored("RewardDone"), 0);
    EXPECT_EQ(textOf("adToastText"), std::string(toast::closedEarly));

    tapOn("jumpControl");  // the game has the screen back
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdOverlayTest, TheInterstitialShowsAsAnAdvertisement) {
    interstitial().RequestInterstitial();
    seconds(1.1);
    interstitial().ShowInterstitial();
    frames(1);
    EXPECT_EQ(textOf("adTitle"), "Advertisement");
    EXPECT_EQ(textOf("adCountdown"), "3");
    seconds(3.1);
    EXPECT_FALSE(shown("adScreen"));
}

TEST_F(AdOverlayTest, TheBannerStripFollowsTheBanner) {
    engine.activeScene()->createObject("bannerHolder").addComponent<game::hub::bannerAdManager>();
    frames(1);
    EXPECT_FALSE(shown("adBanner"));
    seconds(1.1);
    ASSERT_TRUE(shown("adBanner"));
    const platform::render::ScreenRect strip = ui::screenRectOf(ads_test::required(engine.find("adBanner"), "adBanner"));
    EXPECT_FLOAT_EQ(strip.x, 0.0f);
    EXPECT_FLOAT_EQ(strip.w, platform::render::referenceWidth);
    EXPECT_FLOAT_EQ(strip.y + strip.h, platform::render::referenceHeight);  // on the bottom edge
    EXPECT_GT(strip.h, 50.0f);
    ads_test::required(ads_test::required(engine.find("bannerHolder"), "bannerHolder").getComponent<game::hub::bannerAdManager>(),
                       "bannerAdManager")
        .destroyAd();
    frames(1);
    EXPECT_FALSE(shown("adBanner"));
}

// The ad in the player's language: Arabic takes the Arabic face of each text's
// weight (Persian and Hindi keep the overlay's, as the screen files' texts do),
// and in a language read from the right the badge that names the ad stands
// top right, where reading starts, and the close control top left.
struct OverlayLanguage {
    int chosen;  // "chossenLang": the language list's position + 1
    const char* badge;
    const char* boldFont;
    const char* regularFont;
    bool fromTheRight;
};

TEST_F(AdOverlayTest, TheAdReadsInTheChosenLanguagesFaceAndDirection) {
    const OverlayLanguage languages[] = {
        {1, "Ad", "NotoSans-Bold", "NotoSans-Regular", false},
        {2, "\u0625\u0639\u0644\u0627\u0646", "NotoSansArabic-Bold", "NotoSansArabic-Regular", true},
        {16, "\u062A\u0628\u0644\u06CC\u063A", "NotoSans-Bold", "NotoSans-Regular", true},
        {17, "\u0935\u093F\u091C\u094D\u091E\u093E\u092A\u0928", "NotoSans-Bold", "NotoSans-Regular", false},
    };
    for (const OverlayLanguage& language : languages) {
        SCOPED_TRACE("chossenLang " + std::to_string(language.chosen));
        store.setInt("chossenLang", language.chosen);
        loadRun();  // the texts follow the language from the next scene on
        startVideo();
        ASSERT_TRUE(shown("adScreen"));
        EXPECT_EQ(textOf("adLabel"), language.badge);
        EXPECT_EQ(textNamed("adLabel").font(), language.boldFont);
        EXPECT_EQ(textNamed("adTitle").font(), language.boldFont);
        EXPECT_EQ(textNamed("adCountdownCaption").font(), language.regularFont);
        EXPECT_EQ(textNamed("adToastText").font(), language.regularFont);
        // Digits read the same everywhere: the countdown keeps its Latin face.
        EXPECT_EQ(textNamed("adCountdown").font(), "NotoSans-Bold");
        const platform::render::ScreenRect badge = rectOf("adBadge");
        const platform::render::ScreenRect close = rectOf("adCloseButton");
        EXPECT_EQ(badge.x > close.x, language.fromTheRight);
        // Each keeps its margin from the edge it stands at.
        const float badgeEdge =
            language.fromTheRight ? platform::render::referenceWidth - (badge.x + badge.w) : badge.x;
        const float closeEdge =
            language.fromTheRight ? close.x : platform::render::referenceWidth - (close.x + close.w);
        EXPECT_FLOAT_EQ(badgeEdge, 48.0f);
        EXPECT_FLOAT_EQ(closeEdge, 48.0f);
        EXPECT_FLOAT_EQ(badge.y, 48.0f);
        EXPECT_FLOAT_EQ(close.y, 48.0f);
        provider->pressClose();
        seconds(4.2);
    }
}

// The pictures: a grey game screen, then the ad over it, then the banner.
constexpr platform::Color gameGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr int gameRed = 128;

class AdOverlayDrawTest : public AdOverlayTest {
protected:
    AdOverlayDrawTest() : render(runner.modules().render()) {
        // The UI is the render module's screen pass already, drawn over the world.
        runner.modules().setRenderer(platform::render::Renderer::createHeadless(480, 270));
        renderer = runner.modules().renderer();
        platform::GameObject& hud = engine.activeScene()->createObject("hud");
        hud.addComponent<ui::Canvas>();
        engine.activeScene()->createObject("greyPanel", hud).addComponent<ui::Image>().setColor(gameGrey);
    }

    // Red of the picture at a reference-screen point (the picture is a quarter size).
    int redAt(float x, float y) {
        render.drawFrame();
        const platform::render::SurfacePtr picture = renderer->capture();
        EXPECT_TRUE(picture);
        if (!picture) return -1;
        const int px = static_cast<int>(x / 4.0f);
        const int py = static_cast<int>(y / 4.0f);
        Uint32 value = 0;
        std::memcpy(&value, static_cast<const Uint8*>(picture->pixels) + py * picture->pitch + px * 4, sizeof(value));
        SDL_Color c{0, 0, 0, 0};
        SDL_GetRGBA(value, picture->format, &c.r, &c.g, &c.b, &c.a);
        return c.r;
    }

    platform::render::RenderModule& render;
    platform::render::Renderer* renderer = nullptr;
};

TEST_F(AdOverlayDrawTest, TheAdDarkensTheWholeScreenAndTheBannerIsALightStrip) {
    ASSERT_NE(renderer, nullptr);
    frames(1);
    EXPECT_NEAR(redAt(400.0f, 500.0f), gameRed, 2);

    startVideo();
    EXPECT_LT(redAt(400.0f, 500.0f), 40);  // the dark screen over the game
    EXPECT_LT(redAt(1500.0f, 400.0f), 40);
    EXPECT_GT(redAt(1920.0f - 155.0f, 60.0f), 200);  // the close button, top right (beside its cross)
    EXPECT_GT(redAt(70.0f, 70.0f), 200);               // the gold "Ad" badge, top left

    provider->pressClose();
    seconds(4.2);  // both toasts have gone too
    EXPECT_NEAR(redAt(400.0f, 500.0f), gameRed, 2);
    EXPECT_NEAR(redAt(960.0f, 1080.0f - 200.0f), gameRed, 2);

    engine.activeScene()->createObject("bannerHolder").addComponent<game::hub::bannerAdManager>();
    seconds(1.2);
    EXPECT_GT(redAt(400.0f, 1080.0f - 20.0f), 200);  // the banner strip
    EXPECT_NEAR(redAt(400.0f, 500.0f), gameRed, 2);  // and nothing else covered
}

}  // namespace
