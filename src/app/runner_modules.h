#pragma once
// The engine modules and services of the runner besides the input and the store:
// resources, physics, the UI, sound, the renderer, the device and the ad SDK.
// Built in the order the frame needs them (the UI reads the pointer after the
// input module has started its frame) and taken down in reverse.
//
//   platform::input::InputModule input(engine);   engine.addModule(input);
//   app::RunnerModules modules(engine, input.pointer(), {.headless = true, .assets = dir});
//   modules.setRenderer(platform::render::Renderer::createHeadless(1280, 720));
//
// Destroying it ends the engine first (engine.shutdown()): the scenes' onDestroy
// may still play a sound or store a key, so they go while everything is there.
//
// Services offered to game code through the engine:
//   platform::Resources         "Animation/X" animation/X.json, "I18n/X" i18n/X.txt,
//                               "No1".."No3" the rank medals, "flags/<iso code>" Debian's
//                               flags (the "countries/" table joins with the main page)
//   platform::ui::TextTable     the interface texts (I18n/en)
//   platform::audio::SoundBank  the sounds of assets/sounds/effects.json
//   platform::audio::AudioBackend, platform::device::Device, platform::ads::AdProvider,
//   and the render module's sprite and animation libraries.

#include "platform/ads/simulated_ads.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
class Resources;
}  // namespace platform
namespace platform::input {
class Pointer;
}
namespace platform::physics {
class PhysicsModule;
}
namespace platform::render {
class AnimationLibrary;
class RenderModule;
class Renderer;
class SpriteLibrary;
}  // namespace platform::render
namespace platform::ui {
class TextTable;
class UiSystem;
}
namespace platform::audio {
class AudioModule;
class SoundBank;
}  // namespace platform::audio
namespace platform::device {
class Device;
}
namespace game::hub {
class AdsModule;
}

namespace app {

struct MediaSettings {
    // No sound device, and addresses are recorded instead of opened.
    bool headless = false;
    std::filesystem::path assets;
    // The device language instead of the locale's.
    std::optional<std::string> language;
    // Repeats the simulated ad network's fill decisions.
    std::optional<std::uint64_t> seed;
};

class RunnerModules {
public:
    RunnerModules(platform::Engine& engine, platform::input::Pointer& pointer, MediaSettings settings);
    ~RunnerModules();
    RunnerModules(const RunnerModules&) = delete;
    RunnerModules& operator=(const RunnerModules&) = delete;

    platform::Resources& resources() { return *resources_; }
    platform::ui::TextTable& texts() { return *texts_; }
    platform::physics::PhysicsModule& physics() { return *physics_; }
    platform::render::RenderModule& render() { return *render_; }
    platform::ui::UiSystem& ui() { return *ui_; }
    platform::audio::SoundBank& sounds() { return *sounds_; }
    platform::audio::AudioModule& audio() { return *audio_; }
    platform::device::Device& device() { return *device_; }
    platform::ads::SimulatedAdProvider& ads() { return *adProvider_; }

    // What the frames are drawn into: a window or a headless picture. The one
    // before goes, and every text texture made on it with it. Null draws nothing.
    void setRenderer(std::unique_ptr<platform::render::Renderer> renderer);
    platform::render::Renderer* renderer() const { return renderer_.get(); }

private:
    void releaseRenderer();

    platform::Engine& engine_;
    std::unique_ptr<platform::Resources> resources_;
    std::unique_ptr<platform::ui::TextTable> texts_;
    std::unique_ptr<platform::render::SpriteLibrary> sprites_;
    std::unique_ptr<platform::render::AnimationLibrary> animations_;
    std::unique_ptr<platform::ui::UiSystem> ui_;
    std::unique_ptr<platform::physics::PhysicsModule> physics_;
    std::unique_ptr<platform::audio::SoundBank> sounds_;
    std::unique_ptr<platform::audio::AudioModule> audio_;
    std::unique_ptr<platform::render::RenderModule> render_;
    std::unique_ptr<platform::device::Device> device_;
    std::unique_ptr<platform::ads::SimulatedAdProvider> adProvider_;
    std::unique_ptr<game::hub::AdsModule> adsModule_;
    std::unique_ptr<platform::render::Renderer> renderer_;
};

// Where the game's files are: $RUNNER_ASSETS_DIR, beside the executable, or the
// source tree's (see platform::Resources::locateAssets).
std::filesystem::path locateAssets();

}  // namespace app
