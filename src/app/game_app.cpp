#include "app/game_app.h"

#include "app/app_lifecycle.h"
#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "app/online_services.h"
#include "app/runner_modules.h"
#include "app/window_front_end.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_list.h"
#include "bot/bot.h"

#include <chrono>
#include <fstream>
#include <iostream>

namespace app {
namespace {

constexpr double headlessFrameSeconds = 1.0 / 60.0;

platform::Engine::Settings engineSettings(const AppOptions& options) {
    platform::Engine::Settings settings;
    settings.headless = options.headless;
    settings.headlessFrameSeconds = headlessFrameSeconds;
    if (options.seed) settings.seed = *options.seed;
    return settings;
}

}  // namespace

GameApp::GameApp(AppOptions options)
    : options_(std::move(options)), engine_(std::make_unique<platform::Engine>(engineSettings(options_))) {
    store_ = platform::PrefsStore::open(options_.dataDir / "prefs.sqlite");
    // Input first: "went down this frame" must hold before anything else runs.
    input_ = std::make_unique<platform::input::InputModule>(*engine_);
    engine_->addModule(*input_);
    // The bot taps like a player: after the input of the frame, before its physics.
    bot_ = std::make_unique<game::bot::BotModule>();
    bot_->setEnabled(options_.bot);
    engine_->addModule(*bot_);
    storeModule_ = std::make_unique<platform::store::StoreModule>(*engine_, *store_);
    lifecycle_ = std::make_unique<AppLifecycle>(*engine_, *store_);
    modules_ = std::make_unique<RunnerModules>(*engine_, input_->pointer(),
                                               MediaSettings{.headless = options_.headless,
                                                             .assets = locateAssets(),
                                                             .language = options_.language,
                                                             .seed = options_.seed});
    online_ = std::make_unique<OnlineServices>(*engine_, *store_, options_.serverAddress);
    // Headless, the frames are only drawn for the screenshot, once at the end.
    if (options_.headless && options_.screenshot)
        modules_->setRenderer(platform::render::Renderer::createHeadless(options_.width, options_.height));
    scenes::registerAll(engine_->scenes());
}

GameApp::~GameApp() {
    // Scenes end first (their onDestroy may still write keys), then the modules,
    // the store's last flush included.
    engine_->shutdown();
    online_.reset();
    modules_.reset();
    lifecycle_.reset();
    storeModule_.reset();
    if (bot_) engine_->removeModule(*bot_);
    bot_.reset();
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
    int status = options_.headless ? runHeadless() : runWindowed();
    if (options_.screenshot && !saveScreenshot() && status == 0) status = 1;
    if (options_.bot) {
        // The distance the bot reached, for soak runs and demos.
        platform::log::info(bot_->summary());
        std::cout << bot_->summary() << std::endl;
    }
    engine_->shutdown();
    return status;
}

bool GameApp::saveScreenshot() {
    if (modules_->renderer() == nullptr) {
        platform::log::error("no screenshot: nothing to draw with");
        return false;
    }
    if (!modules_->render().saveScreenshot(*options_.screenshot)) return false;
    platform::log::info("screenshot written to " + options_.screenshot->string());
    return true;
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
    auto window = platform::render::Renderer::createWindowed("Runner", options_.width, options_.height);
    if (!window) {
        platform::log::error("window: none could be opened; try --headless");
        return 1;
    }
    const platform::render::Renderer* renderer = window.get();
    modules_->setRenderer(std::move(window));
    // Pointer positions land on the letterboxed reference screen, as the UI and the world see it.
    platform::input::SdlInput sdlInput(input_->keys(), input_->pointer(), [renderer](platform::Vec2 point) {
        const platform::render::ScreenPoint reference = renderer->windowToReference({point.x, point.y});
        return platform::Vec2{reference.x, reference.y};
    });
    WindowFrontEnd front;
    std::uint64_t frames = 0;
    while (!shouldStop() && (!options_.frames || frames < *options_.frames)) {
        front.pumpEvents(*engine_, modules_->ui(), sdlInput);
        engine_->runFrame();  // the render module draws and presents the frame
        front.pace();
        ++frames;
    }
    return 0;
}

}  // namespace app
