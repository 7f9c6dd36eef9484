#pragma once
// The advertising SDK as part of the frame.
//
//   platform::ads::SimulatedAdProvider provider(settings);   // or a real SDK
//   game::hub::AdsModule ads(engine, provider, &device);
//
// Constructing it registers it with the engine and offers the provider
// (engine.service<platform::ads::AdProvider>()), the ad unit ids
// (engine.service<game::hub::AdUnitIds>()) and, when one is given, the device
// (engine.service<platform::device::Device>()) as services; destroying it takes
// them back.
//
// Each frame, before the tasks run, it advances the provider by the frame's real
// time (ads play on while the game is paused) so the SDK's events reach the ad
// components on the main thread, advances the device's toasts, and keeps an
// AdOverlay (ad_overlay.h) in the active scene so a showing ad, a banner and a
// toast are drawn and the ad can be closed.

#include "hub/ads/ad_overlay.h"
#include "hub/ads/ad_unit_ids.h"
#include "platform/core/engine_module.h"
#include "platform/core/ref.h"

namespace platform {
class Engine;
}
namespace platform::ads {
class AdProvider;
}
namespace platform::device {
class Device;
}

namespace game::hub {

class AdsModule final : public platform::EngineModule {
public:
    struct Settings {
        AdUnitIds unitIds = AdUnitIds::fromEnvironment();
        // Put an AdOverlay into the scenes (off for tests of the bare components).
        bool overlay = true;
    };

    // The device, when given, is advanced here: hand it to one module only.
    AdsModule(platform::Engine& engine, platform::ads::AdProvider& provider, platform::device::Device* device = nullptr);
    AdsModule(platform::Engine& engine, platform::ads::AdProvider& provider, platform::device::Device* device,
              Settings settings);
    ~AdsModule() override;
    AdsModule(const AdsModule&) = delete;
    AdsModule& operator=(const AdsModule&) = delete;

    platform::ads::AdProvider& provider() { return provider_; }
    const AdUnitIds& unitIds() const { return settings_.unitIds; }
    // The overlay of the active scene, if there is one now.
    AdOverlay* overlay() const { return overlay_.get(); }

    void beforeTasks(platform::Engine& engine) override;
    void sceneLoaded(platform::Engine& engine, platform::Scene& scene) override;

private:
    void ensureOverlay();

    platform::Engine& engine_;
    platform::ads::AdProvider& provider_;
    platform::device::Device* device_ = nullptr;
    Settings settings_;
    platform::Ref<AdOverlay> overlay_;
};

}  // namespace game::hub
