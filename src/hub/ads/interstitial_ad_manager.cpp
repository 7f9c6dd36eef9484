/*
 * Loads and shows a full-screen ad on every second counted contact. The stored counter links the
 * two halves: the free function flips it between 0 and 1 and shows the ad on the way back to 0,
 * while start reads it to decide whether an ad must be loading already. Showing never waits for a
 * load, so the request has to come well before the contact that shows it.
 */
#include "hub/ads/interstitial_ad_manager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "hub/ads/ad_unit_ids.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"

namespace game::hub {
namespace {

namespace log = platform::log;
namespace key = progress::key;

}  // namespace

void interstitialAdManager::awake() {
    if (interstitialID.empty()) interstitialID = adUnitIdsFor(engine()).interstitial;
}

void interstitialAdManager::start() {
    platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store == nullptr) {
        log::error("interstitial: no progress store; the ad counter is unknown");
        return;
    }
    // The last run scene ended one contact short of an interstitial: have it ready.
    if (store->getInt(key::AdCounter) != 0) RequestInterstitial();
}

void interstitialAdManager::RequestInterstitial() {
    platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>();
    if (provider == nullptr) {
        log::warning("interstitial: no advertising service; nothing loads");
        return;
    }
    // Replaces the ad held before, even one that has loaded and was not shown.
    interstitial = provider->createInterstitialAd(interstitialID);
    if (!interstitial) {
        log::error("interstitial: the advertising service made no ad");
        return;
    }
    // Not retried when it fails: the next showing finds nothing loaded.
    platform::ads::InterstitialAd::Handlers handlers;
    handlers.loaded = [] { log::info("interstitial loaded"); };
    handlers.failedToLoad = [](const std::string& message) { log::info("interstitial failed to load: " + message); };
    // The handlers are set before the load starts, so that an early result still finds them.
    interstitial->setHandlers(std::move(handlers));
    interstitial->loadAd(platform::ads::AdRequest{});
}

void interstitialAdManager::ShowInterstitial() {
    try {
        // The exception never leaves this function: the catch below turns it, and other standard
        // exceptions from the ad calls, into a log line, so a contact is not interrupted by an ad
        // problem.
        if (!interstitial) throw std::logic_error("no interstitial has been requested");
        if (interstitial->isLoaded()) interstitial->show();
    } catch (const std::exception&) {
        log::error("error");
    }
}

void interstitialAdManager::describe(nlohmann::json& out) const {
    out["interstitialReady"] = interstitial != nullptr && interstitial->isLoaded();
}

void countFatalContactForInterstitial(platform::Engine& engine) {
    platform::PrefsStore* store = engine.service<platform::PrefsStore>();
    if (store == nullptr) {
        log::error("interstitial: no progress store; the contact is not counted");
        return;
    }
    int counter = store->getInt(key::AdCounter);
    // A stored 7, for example, is treated as 0: this contact stores 1 and shows nothing, and the
    // next one shows the ad.
    if (counter != 0 && counter != 1) {
        log::warning("interstitial: the stored ad counter " + std::to_string(counter) + " is out of range; counted as 0");
        counter = 0;
    }
    if (counter == 1) {
        // The counter goes back to 0 before the manager is looked up, so the turn is used up even
        // when no manager is found or the ad has not loaded. Starting from 0, four contacts store
        // 1, 0, 1, 0, and the second and fourth try to show.
        store->setInt(key::AdCounter, 0);
        platform::GameObject* camera = engine.find("Main Camera");
        interstitialAdManager* manager = camera != nullptr ? camera->getComponent<interstitialAdManager>() : nullptr;
        if (manager == nullptr) {
            log::warning("interstitial: no interstitialAdManager on \"Main Camera\"; nothing shows");
            return;
        }
        manager->ShowInterstitial();
    } else {
        store->setInt(key::AdCounter, counter + 1);
    }
}

}  // namespace game::hub
