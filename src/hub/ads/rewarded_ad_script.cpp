/*
 * Runs the cycle of a rewarded video: load, show, note the reward, record the outcome, load again.
 * The SDK's events come in through guarded callbacks, and the results go out through two stored
 * keys, adLoaded and RewardDone. The reward event alone stores nothing; it sets a flag that the
 * close event turns into the stored outcome, so the reward must arrive before the close. Toasts
 * tell the player about opening, a failed showing and an early close.
 */
#include "hub/ads/rewarded_ad_script.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "hub/ads/ad_unit_ids.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text_table.h"
#include "progress/keys.h"

namespace game::hub {
namespace {

namespace log = platform::log;
namespace key = progress::key;

// The SDK may hold on to an ad after the scene ended: its handlers reach the
// component through a handle, so a late event for a dead component says nothing,
// and each runs as a callback of the component (a throw is logged, not spread).
template <class... Args>
auto forward(platform::Ref<rewardedAdScript> self, const char* name,
             void (rewardedAdScript::*handler)(Args...)) {
    // The handle is captured by value and looked up at each event, so the callback neither keeps
    // the component alive nor touches it after its end. The name is passed along to the guard that
    // runs the handler.
    return [self, name, handler](Args... args) {
        rewardedAdScript* script = self.get();
        if (script == nullptr) return;
        platform::invokeGuarded(*script, name, [&] { (script->*handler)(args...); });
    };
}

std::string amountText(double amount) {
    std::ostringstream text;
    text << amount;  // 10 rather than 10.000000
    return text.str();
}

}  // namespace

void rewardedAdScript::awake() {
    if (rewardedAdUnitId.empty()) rewardedAdUnitId = adUnitIdsFor(engine()).rewarded;
}

platform::PrefsStore* rewardedAdScript::store() const {
    platform::PrefsStore* prefs = engine().service<platform::PrefsStore>();
    // Callers get null after this log line and must check for it; the handlers then skip the write
    // but carry on with the rest of their work.
    if (prefs == nullptr) log::error("rewarded ad: no progress store; the video's outcome is not kept");
    return prefs;
}

void rewardedAdScript::loadRewardad() {
    platform::ads::AdProvider* provider = engine().service<platform::ads::AdProvider>();
    if (provider == nullptr) {
        log::warning("rewarded ad: no advertising service; no video loads");
        return;
    }
    rewardedAd = provider->createRewardedAd(rewardedAdUnitId);
    if (!rewardedAd) {
        log::error("rewarded ad: the advertising service made no ad");
        return;
    }
    const platform::Ref<rewardedAdScript> self(*this);
    platform::ads::RewardedAd::Handlers handlers;
    handlers.loaded = forward(self, "HandleRewardedAdLoaded", &rewardedAdScript::HandleRewardedAdLoaded);
    handlers.failedToLoad =
        forward(self, "HandleRewardedAdFailedToLoad", &rewardedAdScript::HandleRewardedAdFailedToLoad);
    handlers.opening = forward(self, "HandleRewardedAdOpening", &rewardedAdScript::HandleRewardedAdOpening);
    handlers.failedToShow =
        forward(self, "HandleRewardedAdFailedToShow", &rewardedAdScript::HandleRewardedAdFailedToShow);
    handlers.userEarnedReward = forward(self, "HandleUserEarnedReward", &rewardedAdScript::HandleUserEarnedReward);
    handlers.closed = forward(self, "HandleRewardedAdClosed", &rewardedAdScript::HandleRewardedAdClosed);
    // Set before loadAd, since a load that finishes at once would otherwise report to nobody.
    rewardedAd->setHandlers(std::move(handlers));
    rewardedAd->loadAd(platform::ads::AdRequest{});
    // Written as soon as the load has been requested; whether it succeeded is known only when the
    // loaded or failedToLoad handler runs.
    log::info("reward loaded");
}

void rewardedAdScript::UserChoseToWatchAd() {
    // Covers a press before the first request as well as one while the video is still loading.
    if (!rewardedAd || !rewardedAd->isLoaded()) return;
    rewardedAd->show();
    log::info("reward shown");
}

void rewardedAdScript::HandleRewardedAdLoaded() {
    log::info("HandleRewardedAdLoaded event received");
    if (platform::PrefsStore* prefs = store()) prefs->setInt(key::adLoaded, 1);
}

void rewardedAdScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
    // Cleared before the retry, so that the 1 from a new ad's loaded event is not overwritten
    // afterwards.
    if (platform::PrefsStore* prefs = store()) prefs->setInt(key::adLoaded, 0);
    // No delay and no limit: the offer shows its loading sign until one comes.
    loadRewardad();
}

void rewardedAdScript::HandleRewardedAdOpening() {
    log::info("HandleRewardedAdOpening event received");
    showToastText(rewarded_toast::opening);
}

void rewardedAdScript::HandleRewardedAdFailedToShow(const std::string& message) {
    log::info("HandleRewardedAdFailedToShow event received with message: " + message);
    showToastText(rewarded_toast::failedToShow);
}

void rewardedAdScript::HandleUserEarnedReward(double amount, const std::string& type) {
    log::info("HandleUserEarnedReward event received for " + amountText(amount) + " " + type);
    // The amount and type are only logged. What the player is told and given rests on
    // videoRewardDiamonds, so a different amount set up with the ad service changes nothing here.
    getTheRwerd = 1;
}

void rewardedAdScript::HandleRewardedAdClosed() {
    log::info("HandleRewardedAdClosed event received");
    platform::PrefsStore* prefs = store();
    // The video just shown is used up, so the key goes back to 0 until the next loaded event sets
    // it to 1.
    if (prefs != nullptr) prefs->setInt(key::adLoaded, 0);
    // With the flag at 1 the video counts as watched: RewardDone becomes 1 and the flag is reset,
    // so the next showing must earn its own reward. With the flag at 0 the player closed early:
    // RewardDone becomes 0 and the toast says so.
    if (getTheRwerd == 1) {
        if (prefs != nullptr) prefs->setInt(key::RewardDone, 1);
        // Reset even without a store, or the reward would carry over to a later showing.
        getTheRwerd = 0;
    } else {
        if (prefs != nullptr) prefs->setInt(key::RewardDone, 0);
        showToastText(rewarded_toast::closedEarly);
    }
    loadRewardad();
}

void rewardedAdScript::ShowAndroidToastMessage(std::string_view message) {
    if (platform::device::Device* device = engine().service<platform::device::Device>()) device->toast(message);
}

void rewardedAdScript::showToastText(std::string_view id) {
    // Without a device there is no screen for it, and no text to look up.
    if (engine().service<platform::device::Device>() == nullptr) return;
    // The diamonds value is handed over for each toast, although only the opening text is
    // described as using it; with the constant at 10, "{diamonds}" becomes "10".
    ShowAndroidToastMessage(
        platform::ui::texts(engine()).format(id, {{"diamonds", std::to_string(videoRewardDiamonds)}}));
}

void rewardedAdScript::describe(nlohmann::json& out) const {
    out["getTheRwerd"] = getTheRwerd;
    out["adReady"] = rewardedAd != nullptr && rewardedAd->isLoaded();
}

}  // namespace game::hub
