#pragma once
// The engine with its modules, joined in one documented frame order. The game,
// every test rig and every benchmark start the engine through here (the game's
// own modules through assembly/runner_engine.h, which adds them at their
// stage), and choose what they need by settings instead of wiring modules.
//
//   platform::assembly::EngineAssembly engine({.assets = dir, .seed = 7});
//   engine.engine().scenes().add("main", buildMain);
//
// Frame order. The engine runs every hook of its modules in the order they
// joined, so the stage a module joins at is its place in the frame:
//
//   input     InputModule: the keys and the pointer of the frame, before anything reads them
//   controls  what plays like a player (the bot taps after the input of the frame,
//             before its physics); a stopwatch that starts before the physics step
//   ui        UiSystem: the pointer's presses on widgets, after the input module
//   physics   PhysicsModule: the bodies before and after each fixed step, then the contacts
//   audio     AudioModule over the silent or the SDL_mixer backend, and the sound bank
//   render    RenderModule: the animators at the end of the frame, then the world and
//             the UI's screen pass drawn into the renderer (if any)
//   game      the game's own modules (the ads, its services)
//   store     StoreModule: the end-of-frame flush, after every module that writes keys
//   net       the HTTP client, polled before the task phase
//
// Within a stage the engine's own module joins first, then the parts given for
// that stage in the order given.
//
// One pattern joins every module and service, the engine's and a part's:
// keep() owns an object, join() adds a module to the frame, offer() provides a
// service. Teardown ends the engine first (the scenes' onDestroy may still play,
// draw or store), then undoes every step in reverse: a service is withdrawn (if
// it is still the one offered), a module leaves the frame, an owned object goes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
class PrefsStore;
class Resources;
}  // namespace platform
namespace platform::input {
class InputModule;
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
}  // namespace platform::ui
namespace platform::audio {
class AudioModule;
class SilentBackend;
class SoundBank;
}  // namespace platform::audio
namespace platform::device {
class Device;
}

namespace platform::assembly {

enum class Stage { input, controls, ui, physics, audio, render, game, store, net };

class EngineAssembly;

// A module (or a service) of the game joining at its stage.
struct Part {
    Stage stage;
    std::function<void(EngineAssembly&)> join;
};

struct PictureSize {
    int width = 1280;
    int height = 720;
};

struct Settings {
    // No window and a fixed frame time; the device records addresses instead of opening them.
    bool headless = true;
    double frameSeconds = 1.0 / 60.0;
    // Without one, a seed is taken from the clock (and logged).
    std::optional<std::uint64_t> seed;

    // The game's files: resources by path, sprites/ for the sprite library. A
    // folder that does not exist serves nothing (a rig that makes its own sprites).
    std::filesystem::path assets;
    // Resource rules the game registers before anything is read ("Animation/", "I18n/").
    std::function<void(Resources&)> resourceRules;
    // The resource path of the interface texts; empty: an empty table.
    std::string textTable;
    // The sound recipes, below `assets`; empty: an empty sound bank that is not
    // offered as a service (synthesising is slow under sanitizers).
    std::filesystem::path soundRecipes;
    // The sound device (the silent backend when none opens); headless runs are always silent.
    bool soundDevice = false;
    // The device language instead of the locale's.
    std::optional<std::string> language;

    // The store: one given (not owned), else the file (an unusable one is set
    // aside and logged), else in memory.
    PrefsStore* store = nullptr;
    std::filesystem::path storeFile;

    // A headless picture to draw into (for screenshots); none draws nothing until setRenderer().
    std::optional<PictureSize> picture;
};

class EngineAssembly {
public:
    explicit EngineAssembly(Settings settings, std::vector<Part> parts = {});
    ~EngineAssembly();
    EngineAssembly(const EngineAssembly&) = delete;
    EngineAssembly& operator=(const EngineAssembly&) = delete;

    Engine& engine() { return *engine_; }
    const Settings& settings() const { return settings_; }
    PrefsStore& store() { return *store_; }
    Resources& resources() { return *resources_; }
    ui::TextTable& texts() { return *texts_; }
    input::InputModule& input() { return *input_; }
    ui::UiSystem& ui() { return *ui_; }
    physics::PhysicsModule& physics() { return *physics_; }
    audio::SoundBank& sounds() { return *sounds_; }
    audio::AudioModule& audio() { return *audio_; }
    // The silent backend's record of plays and stops; null with a sound device.
    audio::SilentBackend* silence() const { return silence_; }
    render::SpriteLibrary& sprites() { return *sprites_; }
    render::AnimationLibrary& animations() { return *animations_; }
    render::RenderModule& render() { return *render_; }
    device::Device& device() { return *device_; }

    // What the frames are drawn into: a window or a headless picture. The one
    // before goes, and every text texture made on it with it. Null draws nothing.
    void setRenderer(std::unique_ptr<render::Renderer> renderer);
    render::Renderer* renderer() const { return renderer_.get(); }

    // Owns `object` until teardown.
    template <class T>
    T& keep(std::unique_ptr<T> object) {
        T& kept = *object;
        std::shared_ptr<T> owner(std::move(object));
        undo_.push_back([owner]() mutable { owner.reset(); });
        return kept;
    }
    // Adds a module to the frame, here, and takes it out at teardown.
    template <class M>
    M& join(M& module) {
        engine_->addModule(module);
        undo_.push_back([this, &module] { engine_->removeModule(module); });
        return module;
    }
    template <class M>
    M& join(std::unique_ptr<M> module) {
        return join(keep(std::move(module)));
    }
    // Offers a service to game code; withdrawn at teardown if it is still this one.
    template <class T>
    T& offer(T& service) {
        engine_->provide<T>(&service);
        undo_.push_back([this, &service] {
            if (engine_->service<T>() == &service) engine_->provide<T>(nullptr);
        });
        return service;
    }
    // Anything else to undo at teardown, in the same reverse order.
    void onTeardown(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

private:
    void joinStage(Stage stage, const std::vector<Part>& parts);
    void joinOwn(Stage stage);
    void releaseRenderer();

    Settings settings_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::function<void()>> undo_;
    PrefsStore* store_ = nullptr;
    Resources* resources_ = nullptr;
    ui::TextTable* texts_ = nullptr;
    input::InputModule* input_ = nullptr;
    ui::UiSystem* ui_ = nullptr;
    physics::PhysicsModule* physics_ = nullptr;
    audio::SoundBank* sounds_ = nullptr;
    audio::AudioModule* audio_ = nullptr;
    audio::SilentBackend* silence_ = nullptr;
    render::SpriteLibrary* sprites_ = nullptr;
    render::AnimationLibrary* animations_ = nullptr;
    render::RenderModule* render_ = nullptr;
    device::Device* device_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
};

}  // namespace platform::assembly
