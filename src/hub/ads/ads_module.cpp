/*
 * Ties the ad provider, the unit ids and the device to the engine for the lifetime of one module
 * object. The constructor publishes them as services, and the destructor withdraws them. In
 * between, each frame advances the provider and the device, then makes sure the scene has an
 * overlay and refreshes it.
 */
#include "hub/ads/ads_module.h"

#include "hub/ads/ad_overlay.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"

namespace game::hub {

AdsModule::AdsModule(platform::Engine& engine, platform::ads::AdProvider& provider, platform::device::Device* device)
    : AdsModule(engine, provider, device, Settings{}) {}

AdsModule::AdsModule(platform::Engine& engine, platform::ads::AdProvider& provider, platform::device::Device* device,
                     Settings settings)
    : engine_(engine), provider_(provider), device_(device), settings_(std::move(settings)) {
    engine_.provide<platform::ads::AdProvider>(&provider_);
    // The engine gets a pointer into this object's own settings, so the module must outlive its
    // use.
    engine_.provide<AdUnitIds>(&settings_.unitIds);
    if (device_ != nullptr) engine_.provide<platform::device::Device>(device_);
    engine_.addModule(*this);
    ensureOverlay();
}

AdsModule::~AdsModule() {
    engine_.removeModule(*this);
    // Each service is cleared only while it still points to this module's object; one that
    // somebody else has provided since stays in place.
    if (engine_.service<platform::ads::AdProvider>() == &provider_) engine_.provide<platform::ads::AdProvider>(nullptr);
    if (engine_.service<AdUnitIds>() == &settings_.unitIds) engine_.provide<AdUnitIds>(nullptr);
    if (device_ != nullptr && engine_.service<platform::device::Device>() == device_)
        engine_.provide<platform::device::Device>(nullptr);
}

void AdsModule::beforeTasks(platform::Engine& engine) {
    const double realSeconds = engine.time().unscaledDeltaTime();
    provider_.advance(realSeconds);
    if (device_ != nullptr) device_->advance(realSeconds);
    ensureOverlay();
    // Refreshed after both advances, so the overlay draws this frame's state.
    if (AdOverlay* shown = overlay_.get()) shown->refresh();
}

void AdsModule::sceneLoaded(platform::Engine&, platform::Scene&) { ensureOverlay(); }

void AdsModule::ensureOverlay() {
    if (!settings_.overlay || overlay_) return;
    platform::Scene* scene = engine_.activeScene();
    if (scene == nullptr) return;
    // A scene that brings its own overlay keeps it (even while it is hidden).
    for (const auto& object : scene->objects()) {
        if (AdOverlay* own = object->getComponent<AdOverlay>()) {
            overlay_ = own;
            return;
        }
    }
    overlay_ = &scene->createObject("adOverlay").addComponent<AdOverlay>();
}

}  // namespace game::hub
