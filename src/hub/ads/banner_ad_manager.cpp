/*
 * Keeps at most one banner view per component and requests it from the advertising service on
 * start. Each new request and each disable or destroy goes through destroyAd, which leaves the
 * pointer empty.
 */
#include "hub/ads/banner_ad_manager.h"

#include <nlohmann/json.hpp>

#include "hub/ads/ad_unit_ids.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game::hub {

void bannerAdManager::awake() {
    // Runs before start, so the id is filled in by the time the first request uses it.
    if (bannerID.empty()) bannerID = adUnitIdsFor(engine()).banner;
}

void bannerAdManager::start() { RequestBanner(); }

void bannerAdManager::RequestBanner() {
    platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>();
    if (provider == nullptr) {
        platform::log::warning("banner: no advertising service; no banner shows");
        return;
    }
    destroyAd();
    bannerView = provider->createBannerView(bannerID, platform::ads::BannerSize::smart,
                                            platform::ads::BannerPosition::bottom);
    if (!bannerView) {
        platform::log::error("banner: the advertising service made no banner view");
        return;
    }
    // The view shows itself once its ad has loaded; the game never calls show.
    bannerView->loadAd(platform::ads::AdRequest{});
}

void bannerAdManager::destroyAd() {
    // Makes repeated calls harmless: when onDestroy follows onDisable, the second call finds no
    // view and returns.
    if (!bannerView) return;
    bannerView->hide();
    bannerView->destroy();
    bannerView.reset();
}

void bannerAdManager::onDisable() { destroyAd(); }

void bannerAdManager::onDestroy() { destroyAd(); }

void bannerAdManager::describe(nlohmann::json& out) const {
    out["bannerVisible"] = bannerView != nullptr && bannerView->isVisible();
}

}  // namespace game::hub
