#include "app/game_app.h"

#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "app/window_front_end.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/input/sdl_input.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"
#include "scenes/scene_list.h"

#include <chrono>
#include <fstream>
#include <iostream>

namespace app {
namespace {

constexpr double headlessFrameSeconds = 1.0 / 60.0;
// The reference screen the UI is laid out on.
constexpr float referenceWidth = 1920.0f;
constexpr float referenceHeight = 1080.0f;

platform::Engine::Settings engineSettings(const AppOptions& options) {
    platform::Engine::Settings settings;
    settings.headless = options.headless;
    settings.headlessFrameSeconds = headlessFrameSeconds;
    if (options.seed) settings.seed = *options.seed;
    return settings;
}

std::unique_ptr<platform::audio::AudioBackend> makeAudioBackend(bool headless) {
    if (!headless) {
        if (auto mixer = platform::audio::openMixerBackend()) return mixer;
        platform::log::warning("audio: no sound device; the game runs silent");
    }
    return std::make_unique<platform::audio::SilentBackend>();
}

}  // namespace

GameApp::GameApp(AppOptions options)
    : options_(std::move(options)), engine_(std::make_unique<platform::Engine>(engineSettings(options_))) {
    store_ = platform::PrefsStore::open(options_.dataDir / "prefs.sqlite");
    // Input first: "went down this frame" must hold before anything else runs.
    input_ = std::make_unique<platform::input::InputModule>(*engine_);
    engine_->addModule(*input_);
    storeModule_ = std::make_unique<platform::store::StoreModule>(*engine_, *store_);
    audio_ = std::make_unique<platform::audio::AudioModule>(*engine_, makeAudioBackend(options_.headless));
    // The renderer joins here (windowed, and headless for screenshots).
    scenes::registerAll(engine_->scenes());
}

GameApp::~GameApp() {
    // Scenes end first (their onDestroy may still write keys), then the modules,
    // the store's last flush included.
    engine_->shutdown();
    audio_.reset();
    storeModule_.reset();
    if (input_) engine_->removeModule(*input_);
    input_.reset();
    store_.reset();
}

bool GameApp::shouldStop() const { return engine_->quitRequested() || stopSignalled(); }

std::uint64_t GameApp::runFrames(std::uint64_t count) {
    std::uint64_t ran = 0;
    while (ran < count && !shouldStop()) {
        engine_->runFrame();
        ++ran;
    }
    if (stopSignalled()) engine_->quit();
    return ran;
}

int GameApp::run() {
    if (!engine_->scenes().contains(options_.scene)) {
        platform::log::error("no scene named \"" + options_.scene + "\"");
        return 2;
    }
    engine_->scenes().load(options_.scene);
    const int status = options_.headless ? runHeadless() : runWindowed();
    engine_->shutdown();
    return status;
}

int GameApp::runHeadless() {
    if (!options_.script) {
        // Without a frame budget the run lasts until the game quits or a signal.
        runFrames(options_.frames.value_or(UINT64_MAX));
        return 0;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (*options_.script != "-") {
        file.open(*options_.script);
        if (!file) {
            platform::log::error("cannot read the script " + *options_.script);
            return 2;
        }
        in = &file;
    }
    if (options_.frames) runFrames(*options_.frames);

    console::CommandRegistry registry;
    console::addAllCommands(registry);
    console::ConsoleContext context{*engine_, *store_, input_->keys(), input_->pointer(),
                                    [this](std::uint64_t count) { return runFrames(count); }};
    context.frameSeconds = headlessFrameSeconds;
    context.stopRequested = stopSignalled;
    console::Console console(registry, context);
    console.run(*in, std::cout);
    return 0;
}

int GameApp::runWindowed() {
    WindowFrontEnd front;
    if (!front.open()) return 1;
    SDL_Window* window = front.window();
    platform::input::SdlInput sdlInput(input_->keys(), input_->pointer(), [window](platform::Vec2 point) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width <= 0 || height <= 0) return point;
        return platform::Vec2{point.x * referenceWidth / static_cast<float>(width),
                              point.y * referenceHeight / static_cast<float>(height)};
    });
    std::uint64_t frames = 0;
    while (!shouldStop() && (!options_.frames || frames < *options_.frames)) {
        front.pumpEvents(*engine_, sdlInput);
        engine_->runFrame();
        front.present();
        ++frames;
    }
    return 0;
}

}  // namespace app
