/*
 * Imitates rewarded, interstitial and banner ads with timers instead of a network. The provider
 * and its ads share one State, in which a load or an overlay is a countdown with a callback, and
 * advance() runs the countdowns down. Full-screen ads answer by queueing handler calls, which
 * advance() runs last, so no handler is called from inside loadAd() or show(). Banners skip the
 * queue and set a flag in their slot, which visibleBanner() reads.
 */
#include "platform/ads/simulated_ads.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/core/log.h"

namespace platform::ads {

struct SimulatedAdProvider::State {
    // The seed is read once, here; the other settings are read through the reference when needed,
    // so a change made through settings() counts from then on.
    explicit State(SimulatedAdSettings& s) : settings(s), random(s.seed) {}

    struct PendingLoad {
        std::function<void(bool filled, const std::string& why)> complete;
        double remaining = 0.0;
    };
    struct Overlay {
        ShowingAd ad;
        std::function<void(bool watchedToEnd)> finish;
    };

    SimulatedAdSettings& settings;
    std::mt19937 random;
    std::vector<PendingLoad> loads;
    std::optional<Overlay> overlay;
    struct BannerSlot {
        bool visible = false;
        BannerPosition position = BannerPosition::bottom;
    };
    std::vector<std::weak_ptr<BannerSlot>> banners;

    // Guards queue alone: loads, overlay and banners are touched without a lock and belong to the
    // thread that calls advance().
    std::mutex queueMutex;  // an SDK may post from its own threads
    std::deque<std::function<void()>> queue;

    void post(std::function<void()> event) {
        const std::lock_guard lock(queueMutex);
        queue.push_back(std::move(event));
    }

    void startLoad(std::function<void(bool, const std::string&)> complete) {
        loads.push_back({std::move(complete), settings.loadDelaySeconds});
    }

    // Decided when the load completes, so a network that drops meanwhile counts.
    std::pair<bool, std::string> decideFill() {
        // An unreachable network answers before the roll, so it uses up no random number.
        if (settings.networkReachable && !settings.networkReachable()) return {false, "Network error"};
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        // The roll lies in [0, 1): a rate of 1 always fills, 0 never does, and at 0.5 a roll of
        // 0.7 is no fill.
        if (roll(random) >= settings.fillRate) return {false, "No fill"};
        return {true, ""};
    }

    bool showOverlay(ShowingAd ad, std::function<void(bool)> finish) {
        // One full-screen ad at a time, over all the ads of the provider.
        if (overlay) return false;
        overlay = Overlay{std::move(ad), std::move(finish)};
        return true;
    }
};

namespace {

using State = SimulatedAdProvider::State;

// What the rewarded ad and the interstitial share: the load through the
// provider, whose result reaches the ad only while it lives, and events queued
// with the ad held weakly, so an ad dropped before its event runs says nothing.
template <class Self, class Interface>
class SimulatedFullScreenAd : public Interface, public std::enable_shared_from_this<Self> {
public:
    SimulatedFullScreenAd(std::shared_ptr<State> state, std::string unitId)
        : state_(std::move(state)), unitId_(std::move(unitId)) {}

    void setHandlers(typename Interface::Handlers handlers) override { handlers_ = std::move(handlers); }

    void loadAd(const AdRequest&) override {
        loaded_ = false;
        // Set only when a shared_ptr owns the ad, as the provider's create functions arrange;
        // otherwise the result would reach nobody.
        std::weak_ptr<Self> self = this->weak_from_this();
        state_->startLoad([self](bool filled, const std::string& why) {
            if (auto ad = self.lock()) ad->finishLoad(filled, why);
        });
    }

    bool isLoaded() const override { return loaded_; }

protected:
    // Puts up the overlay of `kind` for `seconds`; false when another ad is showing.
    bool showOverlay(ShowingAd::Kind kind, double seconds, std::function<void(Self&, bool watchedToEnd)> finish) {
        std::weak_ptr<Self> self = this->weak_from_this();
        return state_->showOverlay(ShowingAd{kind, unitId_, seconds}, [self, finish = std::move(finish)](bool watched) {
            if (auto ad = self.lock()) finish(*ad, watched);
        });
    }

    void post(std::function<void()> event) {
        std::weak_ptr<Self> self = this->weak_from_this();
        state_->post([self, event = std::move(event)] {
            // The events capture a bare this, so the lock must hold through the call: a handler
            // may release the last other reference to the ad.
            if (auto keep = self.lock()) event();
        });
    }

    std::shared_ptr<State> state_;
    typename Interface::Handlers handlers_;
    bool loaded_ = false;

private:
    void finishLoad(bool filled, const std::string& why) {
        loaded_ = filled;
        if (filled)
            post([this] { if (handlers_.loaded) handlers_.loaded(); });
        else
            post([this, why] { if (handlers_.failedToLoad) handlers_.failedToLoad(why); });
    }

    std::string unitId_;
};

class SimulatedRewardedAd final : public SimulatedFullScreenAd<SimulatedRewardedAd, RewardedAd> {
public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;

    void show() override {
        // The loaded check comes first, so an unready ad puts up no overlay. If another ad is
        // showing, loaded_ stays true and show() can be tried again later.
        if (!loaded_ || !showOverlay(ShowingAd::Kind::rewarded, state_->settings.videoSeconds,
                                     [](SimulatedRewardedAd& ad, bool watched) { ad.finishShow(watched); })) {
            post([this] { if (handlers_.failedToShow) handlers_.failedToShow("The ad is not ready to show"); });
            return;
        }
        loaded_ = false;  // an ad shows once
        post([this] { if (handlers_.opening) handlers_.opening(); });
    }

private:
    void finishShow(bool watchedToEnd) {
        if (watchedToEnd) {
            const double amount = state_->settings.rewardAmount;
            const std::string type = state_->settings.rewardType;
            post([this, amount, type] { if (handlers_.userEarnedReward) handlers_.userEarnedReward(amount, type); });
        }
        post([this] { if (handlers_.closed) handlers_.closed(); });
    }
};

class SimulatedInterstitialAd final : public SimulatedFullScreenAd<SimulatedInterstitialAd, InterstitialAd> {
public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;

    void loadAd(const AdRequest& request) override {
        requested_ = true;
        SimulatedFullScreenAd::loadAd(request);
    }

    void show() override {
        // Only a show() before the first loadAd() throws. One made while the load is pending,
        // after it failed, or over another ad returns with no event.
        if (!requested_) throw std::logic_error("interstitial shown before it was requested");
        if (!loaded_) return;
        if (!showOverlay(ShowingAd::Kind::interstitial, state_->settings.interstitialSeconds,
                         [](SimulatedInterstitialAd& ad, bool) { ad.finishShow(); }))
            return;
        loaded_ = false;
        post([this] { if (handlers_.opening) handlers_.opening(); });
    }

private:
    void finishShow() {
        post([this] { if (handlers_.closed) handlers_.closed(); });
    }

    bool requested_ = false;
};

class SimulatedBannerView final : public BannerView {
public:
    SimulatedBannerView(std::shared_ptr<State> state, BannerPosition position)
        : state_(std::move(state)), slot_(std::make_shared<State::BannerSlot>()) {
        slot_->position = position;
        state_->banners.push_back(slot_);
    }

    void loadAd(const AdRequest&) override {
        if (!slot_) return;
        std::weak_ptr<State::BannerSlot> slot = slot_;
        // Runs inside advance(). A failed load leaves visible as it was, so a banner already up
        // stays up. hide() cancels no pending load, which shows the banner when it fills.
        state_->startLoad([slot](bool filled, const std::string& why) {
            auto live = slot.lock();
            if (!live) return;  // destroyed while loading
            if (filled)
                live->visible = true;
            else
                log::info("ads: banner failed to load: " + why);
        });
    }

    void hide() override {
        if (slot_) slot_->visible = false;
    }

    // The view holds the only lasting strong reference, so the slot ends here: pending loads find
    // it gone, and later calls on the view do nothing.
    void destroy() override { slot_.reset(); }

    bool isVisible() const override { return slot_ && slot_->visible; }

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<State::BannerSlot> slot_;
};

}  // namespace

SimulatedAdProvider::SimulatedAdProvider(SimulatedAdSettings settings)
    : settings_(std::move(settings)), state_(std::make_shared<State>(settings_)) {}

SimulatedAdProvider::~SimulatedAdProvider() = default;

std::shared_ptr<RewardedAd> SimulatedAdProvider::createRewardedAd(const std::string& unitId) {
    return std::make_shared<SimulatedRewardedAd>(state_, unitId);
}

std::shared_ptr<InterstitialAd> SimulatedAdProvider::createInterstitialAd(const std::string& unitId) {
    return std::make_shared<SimulatedInterstitialAd>(state_, unitId);
}

std::shared_ptr<BannerView> SimulatedAdProvider::createBannerView(const std::string&, BannerSize,
                                                                   BannerPosition position) {
    return std::make_shared<SimulatedBannerView>(state_, position);
}

// The order matters: loads, then the overlay, then the queue, so events raised by a finished load
// or an ending overlay run in this same call.
void SimulatedAdProvider::advance(double realSeconds) {
    State& s = *state_;
    // Loads that complete now; a completion may start another load.
    std::vector<State::PendingLoad> due;
    for (State::PendingLoad& load : s.loads) load.remaining -= realSeconds;
    // With a delay of 1.0 and steps of 0.25 the fourth call leaves 0.0, which is due. The stable
    // partition keeps due loads in the order they started, which fixes which load gets which roll.
    auto firstDue = std::stable_partition(s.loads.begin(), s.loads.end(),
                                          [](const State::PendingLoad& l) { return l.remaining > 0.0; });
    // Taken out of the list before any completes, since startLoad() inside a completion would push
    // into the vector being walked. A load started that way first counts down in the next call.
    std::move(firstDue, s.loads.end(), std::back_inserter(due));
    s.loads.erase(firstDue, s.loads.end());
    for (State::PendingLoad& load : due) {
        const auto [filled, why] = s.decideFill();
        load.complete(filled, why);
    }

    if (s.overlay) {
        s.overlay->ad.secondsLeft -= realSeconds;
        if (s.overlay->ad.secondsLeft <= 0.0) {
            // Moved out because reset() destroys the overlay that holds it; the screen is already
            // free when finish runs.
            auto finish = std::move(s.overlay->finish);
            s.overlay.reset();
            finish(true);
        }
    }

    std::deque<std::function<void()>> events;
    {
        const std::lock_guard lock(s.queueMutex);
        // Swapped out so the handlers run with the mutex free: one that calls show() posts again,
        // and a thread must not lock a std::mutex it already holds. What they post waits for the
        // next advance().
        events.swap(s.queue);
    }
    for (auto& event : events) event();
}

std::optional<ShowingAd> SimulatedAdProvider::showing() const {
    if (!state_->overlay) return std::nullopt;
    return state_->overlay->ad;
}

// Takes the overlay down at once as not watched to the end, but the closed handler waits for the
// next advance().
void SimulatedAdProvider::pressClose() {
    if (!state_->overlay) return;
    auto finish = std::move(state_->overlay->finish);
    state_->overlay.reset();
    finish(false);
}

std::optional<BannerPosition> SimulatedAdProvider::visibleBanner() const {
    auto& list = state_->banners;
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    // The list is in creation order, so of two visible banners the older gives the position.
    for (const auto& weak : list)
        if (auto slot = weak.lock(); slot && slot->visible) return slot->position;
    return std::nullopt;
}

}  // namespace platform::ads
