#pragma once
// The runner's engine, headless, with the simulated advertising SDK behind the
// ads module, a store that counts its writes, the device for toasts, and a run
// scene whose "Main Camera" carries the rewarded and interstitial components.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>

#include "assembly/runner_engine.h"
#include "hub/ads/ads_module.h"
#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text_table.h"

namespace ads_test {

// What a test cannot go on without: a missing one fails the test (it throws).
template <class T>
T& required(T* found, const char* what) {
    if (found == nullptr) throw std::logic_error(std::string("missing: ") + what);
    return *found;
}

// The in-memory store, counting how often each integer key is written.
class CountingStore final : public platform::PrefsStore {
public:
    int getInt(std::string_view key) const override { return inner_->getInt(key); }
    void setInt(std::string_view key, int value) override {
        ++intWrites[std::string(key)];
        inner_->setInt(key, value);
    }
    std::string getString(std::string_view key) const override { return inner_->getString(key); }
    void setString(std::string_view key, std::string_view value) override { inner_->setString(key, value); }
    void deleteAll() override { inner_->deleteAll(); }
    bool flush() override { return inner_->flush(); }
    void checkpoint() override { inner_->checkpoint(); }
    bool hasPendingChanges() const override { return inner_->hasPendingChanges(); }
    bool isPersistent() const override { return false; }

    int writesOf(const std::string& key) const {
        const auto it = intWrites.find(key);
        return it == intWrites.end() ? 0 : it->second;
    }
    std::map<std::string, int> intWrites;

private:
    std::unique_ptr<platform::PrefsStore> inner_ = platform::PrefsStore::inMemory();
};

// The game's English table, read from assets/i18n/en.txt as the runner reads it.
inline platform::ui::TextTable englishTexts() {
    const std::filesystem::path path = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets" / "i18n" / "en.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::logic_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    platform::ui::TextTable::ReadResult read = platform::ui::TextTable::parse(text.str());
    if (!read.error.empty())
        throw std::logic_error(path.string() + ":" + std::to_string(read.errorLine) + ": " + read.error);
    return std::move(read.table);
}

// The toasts around a video as the player reads them in English.
namespace english_toast {
inline constexpr std::string_view opening = "Watch the video to earn 10 diamonds..";
inline constexpr std::string_view failedToShow = "Wait for a few seconds...";
inline constexpr std::string_view closedEarly =
    "sorry, You didn't Watch the video .. you will not be rewarded with diamonds :( .";
}  // namespace english_toast

inline platform::ads::SimulatedAdSettings quickAds() {
    platform::ads::SimulatedAdSettings settings;
    settings.fillRate = 1.0;
    settings.loadDelaySeconds = 1.0;
    settings.videoSeconds = 5.0;
    settings.interstitialSeconds = 3.0;
    settings.seed = 11;
    return settings;
}

inline game::hub::AdUnitIds testUnits() {
    return {"ca-app-test/rewarded", "ca-app-test/interstitial", "ca-app-test/banner"};
}

inline game::assembly::Settings adsRig(platform::PrefsStore& store, bool overlay, bool withAds) {
    game::assembly::Settings settings;
    settings.seed = 3;
    settings.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    // Synthesising the sounds is slow under sanitizers, and no ad plays one.
    settings.sounds = false;
    settings.store = &store;
    settings.withAds = withAds;
    settings.ads = quickAds();
    settings.adUnits = testUnits();
    settings.adOverlay = overlay;
    return settings;
}

class AdsFixture : public ::testing::Test {
protected:
    // `withAds` false: the game without an advertising service.
    explicit AdsFixture(bool overlay = false, bool withAds = true)
        : runner(adsRig(store, overlay, withAds)),
          engine(runner.engine()),
          device(runner.modules().device()),
          provider(runner.ads()),
          ads(runner.adsModule()) {
        engine.scenes().add("mainJungle", [](platform::Scene& scene) {
            platform::GameObject& camera = scene.createObject("Main Camera");
            camera.setTag("MainCamera");
            camera.addComponent<game::hub::rewardedAdScript>();
            camera.addComponent<game::hub::interstitialAdManager>();
        });
    }

    void loadRun() { ASSERT_TRUE(engine.scenes().load("mainJungle")); }
    platform::GameObject& camera() const { return required(engine.find("Main Camera"), "Main Camera"); }
    game::hub::rewardedAdScript& rewarded() const {
        return required(camera().getComponent<game::hub::rewardedAdScript>(), "rewardedAdScript");
    }
    game::hub::interstitialAdManager& interstitial() const {
        return required(camera().getComponent<game::hub::interstitialAdManager>(), "interstitialAdManager");
    }

    // Headless frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame();
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    int stored(const std::string& key) const { return store.getInt(key); }
    std::optional<std::string> toast() const { return device.currentToast(); }

    CountingStore store;
    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    platform::device::Device& device;
    // Both null without ads.
    platform::ads::SimulatedAdProvider* provider;
    game::hub::AdsModule* ads;
};

}  // namespace ads_test
