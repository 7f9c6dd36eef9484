#include "platform/assembly/engine_assembly.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"
#include "platform/ui/text_table.h"
#include "platform/ui/text_texture.h"
#include "platform/ui/ui_system.h"

namespace platform::assembly {
namespace {

constexpr Stage stages[] = {Stage::input,  Stage::controls, Stage::ui,    Stage::physics, Stage::audio,
                            Stage::render, Stage::game,     Stage::store, Stage::net};

Engine::Settings engineSettings(const Settings& settings) {
    Engine::Settings engine;
    engine.headless = settings.headless;
    engine.headlessFrameSeconds = settings.frameSeconds;
    engine.seed = settings.seed;
    return engine;
}

std::unique_ptr<ui::TextTable> loadTexts(const Resources& resources, const std::string& path) {
    auto texts = std::make_unique<ui::TextTable>();
    if (path.empty()) return texts;
    const std::optional<std::string> text = resources.readText(path);
    if (!text) {
        log::error("texts: no table \"" + path + "\"; every text shows its identifier");
        return texts;
    }
    auto read = ui::TextTable::parse(*text);
    if (!read.error.empty()) log::error("texts: " + path + " line " + std::to_string(read.errorLine) + ": " + read.error);
    *texts = std::move(read.table);
    return texts;
}

std::unique_ptr<audio::AudioBackend> makeAudioBackend(const Settings& settings) {
    if (settings.soundDevice && !settings.headless) {
        if (auto mixer = audio::openMixerBackend()) return mixer;
        log::warning("audio: no sound device; the game runs silent");
    }
    return std::make_unique<audio::SilentBackend>();
}

std::unique_ptr<device::Device> makeDevice(const Settings& settings) {
    auto made = settings.headless ? std::make_unique<device::Device>([](const std::string& address) {
        // A headless run has no browser: the address is only recorded.
        log::info("device: would open " + address);
        return true;
    })
                                  : std::make_unique<device::Device>();
    if (settings.language) made->overrideLanguage(*settings.language);
    return made;
}

}  // namespace

EngineAssembly::EngineAssembly(Settings settings, std::vector<Part> parts)
    : settings_(std::move(settings)), engine_(std::make_unique<Engine>(engineSettings(settings_))) {
    // What every stage may read while it joins: the store, the files, the texts, the device.
    if (settings_.store != nullptr) {
        store_ = settings_.store;
    } else {
        store_ = &keep(settings_.storeFile.empty() ? PrefsStore::inMemory() : PrefsStore::open(settings_.storeFile));
    }
    offer(*store_);
    resources_ = &offer(keep(std::make_unique<Resources>(settings_.assets)));
    if (settings_.resourceRules) settings_.resourceRules(*resources_);
    texts_ = &offer(keep(loadTexts(*resources_, settings_.textTable)));
    device_ = &offer(keep(makeDevice(settings_)));

    for (Stage stage : stages) {
        joinOwn(stage);
        for (const Part& part : parts)
            if (part.stage == stage && part.join) part.join(*this);
    }
}

EngineAssembly::~EngineAssembly() {
    // Scenes end before their modules: their onDestroy may still play, draw or store.
    engine_->shutdown();
    while (!undo_.empty()) {
        std::function<void()> undo = std::move(undo_.back());
        undo_.pop_back();
        undo();
    }
}

void EngineAssembly::joinOwn(Stage stage) {
    switch (stage) {
    case Stage::input:
        // "Went down this frame" must hold before anything else runs.
        input_ = &join(std::make_unique<input::InputModule>(*engine_));
        break;
    case Stage::controls:
        break;
    case Stage::ui:
        // The UI takes the pointer's presses of the frame: after the input module.
        ui_ = &join(std::make_unique<ui::UiSystem>(*engine_, input_->pointer()));
        // Offered too: the console turns the mouse wheel through it.
        offer(*ui_);
        break;
    case Stage::physics:
        physics_ = &join(std::make_unique<physics::PhysicsModule>());
        // A contact tells the other object's sorting order (a hazard kills at 3 only).
        physics_->setSortingOrderLookup(render::sortingOrderOf);
        break;
    case Stage::audio: {
        sounds_ = &keep(std::make_unique<audio::SoundBank>());
        // Offered only when there are sounds: game code then knows that every sound a
        // file names must be there, and a rig without them checks none.
        if (!settings_.soundRecipes.empty()) {
            const std::filesystem::path recipes = settings_.assets / settings_.soundRecipes;
            if (!sounds_->loadFile(recipes)) log::error("audio: the sounds of " + recipes.string() + " did not all load");
            offer(*sounds_);
        }
        auto backend = makeAudioBackend(settings_);
        silence_ = dynamic_cast<audio::SilentBackend*>(backend.get());
        audio_ = &join(std::make_unique<audio::AudioModule>(*engine_, std::move(backend)));
        break;
    }
    case Stage::render:
        sprites_ = &keep(std::make_unique<render::SpriteLibrary>(settings_.assets / "sprites"));
        animations_ = &keep(std::make_unique<render::AnimationLibrary>(*resources_, *sprites_));
        // The render module joins the frame and offers itself and both libraries.
        render_ = &keep(std::make_unique<render::RenderModule>(*engine_, *sprites_, *animations_));
        render_->addScreenPass(*ui_);
        onTeardown([this] {
            render_->removeScreenPass(*ui_);
            releaseRenderer();
        });
        if (settings_.picture) setRenderer(render::Renderer::createHeadless(settings_.picture->width, settings_.picture->height));
        break;
    case Stage::game:
        break;
    case Stage::store:
        // Joins the frame itself; its end-of-frame flush comes after every module that writes keys.
        keep(std::make_unique<store::StoreModule>(*engine_, *store_));
        break;
    case Stage::net:
        break;
    }
}

void EngineAssembly::setRenderer(std::unique_ptr<render::Renderer> renderer) {
    releaseRenderer();
    renderer_ = std::move(renderer);
    render_->setRenderer(renderer_.get());
}

void EngineAssembly::releaseRenderer() {
    render_->setRenderer(nullptr);
    if (renderer_) ui::TextTexture::releaseAllOf(renderer_->sdl());
    renderer_.reset();
}

}  // namespace platform::assembly
