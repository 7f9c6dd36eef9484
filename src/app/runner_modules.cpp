/*
 * Builds the engine's services and modules one after another in the constructor and undoes that in
 * the destructor. The objects are owned here through unique_ptr members, while the engine and the
 * other modules hold plain pointers or references to them, so order matters both ways: the
 * resources exist before the texts read through them, and the sprites before the animations. A
 * service or module is withdrawn from the engine before the object behind it is freed. The
 * renderer comes separately through setRenderer and can be exchanged while the modules live.
 */
#include "app/runner_modules.h"

#include "hub/ads/ads_module.h"
#include "hub/ads/simulated_ad_settings.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/physics/physics_module.h"
#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/text_table.h"
#include "platform/ui/text_texture.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>

namespace app {
namespace {

// Debian's public-domain flags (package iso-flags-svg), 4:3, one file per ISO code.
constexpr const char* flagFolder = "/usr/share/iso-flags-svg/country-4x3";

std::unique_ptr<platform::Resources> makeResources(const std::filesystem::path& assets) {
    auto resources = std::make_unique<platform::Resources>(assets);
    // loadTexts asks for "I18n/en" and depends on the second of these rules, so they are set
    // before the resources are handed to anything else.
    resources->mapFolder("Animation/", "animation", ".json");
    resources->mapFolder("I18n/", "i18n", ".txt");
    resources->mapFolder("flags/", flagFolder, ".svg");
    resources->mapExact("No1", "sprites/ranks/no1.svg");
    resources->mapExact("No2", "sprites/ranks/no2.svg");
    resources->mapExact("No3", "sprites/ranks/no3.svg");
    return resources;
}

std::unique_ptr<platform::audio::AudioBackend> makeAudioBackend(bool headless) {
    // The result is never null: a headless run skips the device entirely, and a failed opening
    // falls through to the same silent backend.
    if (!headless) {
        if (auto mixer = platform::audio::openMixerBackend()) return mixer;
        platform::log::warning("audio: no sound device; the game runs silent");
    }
    return std::make_unique<platform::audio::SilentBackend>();
}

std::unique_ptr<platform::device::Device> makeDevice(bool headless, const std::optional<std::string>& language) {
    auto device = headless ? std::make_unique<platform::device::Device>([](const std::string& address) {
        // A headless run has no browser: the address is only recorded.
        platform::log::info("device: would open " + address);
        return true;
    })
                           : std::make_unique<platform::device::Device>();
    if (language) device->overrideLanguage(*language);
    return device;
}

// The English table until the player's language is chosen at the main page.
std::unique_ptr<platform::ui::TextTable> loadTexts(const platform::Resources& resources) {
    // Starts as an empty table, so even a missing file yields an object the constructor can
    // dereference and provide.
    auto texts = std::make_unique<platform::ui::TextTable>();
    const std::optional<std::string> text = resources.readText("I18n/en");
    if (!text) {
        platform::log::error("texts: no table \"I18n/en\"; every text shows its identifier");
        return texts;
    }
    // A parse error is logged but does not end the load: whatever table the parser returned with
    // it is still moved in.
    auto read = platform::ui::TextTable::parse(*text);
    if (!read.error.empty())
        platform::log::error("texts: I18n/en line " + std::to_string(read.errorLine) + ": " + read.error);
    *texts = std::move(read.table);
    return texts;
}

}  // namespace

std::filesystem::path locateAssets() {
    std::filesystem::path executable = "runner";
    // SDL hands over ownership of the base path, hence the SDL_free once it is copied. When SDL
    // has none, the bare relative name "runner" is passed on instead.
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        executable = std::filesystem::path(base) / "runner";
        SDL_free(base);
    }
    return platform::Resources::locateAssets(executable);
}

RunnerModules::RunnerModules(platform::Engine& engine, platform::input::Pointer& pointer, MediaSettings settings)
    : engine_(engine) {
    resources_ = makeResources(settings.assets);
    engine_.provide<platform::Resources>(resources_.get());
    texts_ = loadTexts(*resources_);
    engine_.provide<platform::ui::TextTable>(texts_.get());

    // The UI takes the pointer's presses of the frame: after the input module.
    ui_ = std::make_unique<platform::ui::UiSystem>(engine_, pointer);
    engine_.addModule(*ui_);

    physics_ = std::make_unique<platform::physics::PhysicsModule>();
    engine_.addModule(*physics_);
    // A contact tells the other object's sorting order (a hazard kills at 3 only).
    physics_->setSortingOrderLookup(platform::render::sortingOrderOf);

    sounds_ = std::make_unique<platform::audio::SoundBank>();
    const std::filesystem::path effects = settings.assets / "sounds" / "effects.json";
    // A failed load is not fatal: the bank is provided to the engine all the same, so the service
    // exists either way.
    if (!sounds_->loadFile(effects)) platform::log::error("audio: the sounds of " + effects.string() + " did not all load");
    engine_.provide<platform::audio::SoundBank>(sounds_.get());
    audio_ = std::make_unique<platform::audio::AudioModule>(engine_, makeAudioBackend(settings.headless));
    engine_.addModule(*audio_);

    sprites_ = std::make_unique<platform::render::SpriteLibrary>(settings.assets / "sprites");
    animations_ = std::make_unique<platform::render::AnimationLibrary>(*resources_, *sprites_);
    render_ = std::make_unique<platform::render::RenderModule>(engine_, *sprites_, *animations_);
    // The render module now refers to the UI, which is why the destructor takes this pass out
    // before either of them is freed.
    render_->addScreenPass(*ui_);

    device_ = makeDevice(settings.headless, settings.language);
    adProvider_ = std::make_unique<platform::ads::SimulatedAdProvider>(
        game::hub::simulatedAdSettingsFromEnvironment(settings.seed));
    // The ads module also offers the device and advances (and shows) its toasts.
    adsModule_ = std::make_unique<game::hub::AdsModule>(engine_, *adProvider_, device_.get());
}

RunnerModules::~RunnerModules() {
    // Scenes end before their modules: their onDestroy may still play, draw or store.
    engine_.shutdown();
    // The ads module was built on the provider and the device, so it goes before both.
    adsModule_.reset();
    adProvider_.reset();
    device_.reset();
    // Both this call and releaseRenderer go through render_, so they have to come before its
    // reset.
    render_->removeScreenPass(*ui_);
    releaseRenderer();
    render_.reset();
    animations_.reset();
    sprites_.reset();
    engine_.removeModule(*audio_);
    audio_.reset();
    // Withdrawn only while the engine still points at this object's own bank; a bank that someone
    // else provided since then stays in place. The texts and resources below follow the same rule.
    if (engine_.service<platform::audio::SoundBank>() == sounds_.get()) engine_.provide<platform::audio::SoundBank>(nullptr);
    sounds_.reset();
    engine_.removeModule(*physics_);
    physics_.reset();
    engine_.removeModule(*ui_);
    ui_.reset();
    if (engine_.service<platform::ui::TextTable>() == texts_.get()) engine_.provide<platform::ui::TextTable>(nullptr);
    texts_.reset();
    if (engine_.service<platform::Resources>() == resources_.get()) engine_.provide<platform::Resources>(nullptr);
    resources_.reset();
}

void RunnerModules::setRenderer(std::unique_ptr<platform::render::Renderer> renderer) {
    // The old renderer is detached and destroyed before the new one is stored, so the render
    // module is never left pointing at a freed one.
    releaseRenderer();
    renderer_ = std::move(renderer);
    render_->setRenderer(renderer_.get());
}

// The order is fixed: the render module lets go first, then the text textures are released while
// their SDL renderer still exists, since SDL textures cannot outlive it, and the renderer goes
// last. With no renderer set, this only passes null again, so the first setRenderer and the
// destructor can call it freely.
void RunnerModules::releaseRenderer() {
    render_->setRenderer(nullptr);
    if (renderer_) platform::ui::TextTexture::releaseAllOf(renderer_->sdl());
    renderer_.reset();
}

}  // namespace app
