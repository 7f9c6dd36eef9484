#include "app/game_app.h"

#include "app/app_lifecycle.h"
#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "app/online_services.h"
#include "app/window_front_end.h"
#include "assembly/runner_engine.h"
#include "bot/bot.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_list.h"

#include <chrono>
#include <fstream>
#include <iostream>

namespace app {
namespace {

constexpr double headlessFrameSeconds = 1.0 / 60.0;

game::assembly::Settings runnerSettings(const AppOptions& options) {
    game::assembly::Settings settings;
    settings.headless = options.headless;
    settings.frameSeconds = headlessFrameSeconds;
    settings.seed = options.seed;
    settings.assets = game::assembly::locateAssets();
    settings.language = options.language;
    settings.storeFile = options.dataDir / "prefs.sqlite";
    // Headless, the frames are only drawn for the screenshot, once at the end.
    if (options.headless && options.screenshot)
        settings.picture = game::assembly::PictureSize{options.width, options.height};
    settings.bot = options.bot;
    // The app's own: the store written when the player leaves, after the store
    // module; the game server's link, its HTTP client polled before the tasks.
    settings.parts.push_back({game::assembly::Stage::store, [](platform::assembly::EngineAssembly& modules) {
                                  modules.keep(std::make_unique<AppLifecycle>(modules.engine(), modules.store()));
                              }});
    settings.parts.push_back({game::assembly::Stage::net, [address = options.serverAddress](
                                                              platform::assembly::EngineAssembly& modules) {
                                  modules.keep(std::make_unique<OnlineServices>(modules.engine(), modules.store(), address));
                              }});
    return settings;
}

}  // namespace

GameApp::GameApp(AppOptions options)
    : options_(std::move(options)), runner_(std::make_unique<game::assembly::RunnerEngine>(runnerSettings(options_))) {
    // The screen's shape and insets from the start, so the UI is laid out for it
    // even headless without a picture (a window's renderer refreshes both each frame).
    const auto& inset = options_.safeArea;
    const platform::render::SafeInsets insets{static_cast<float>(inset[0]), static_cast<float>(inset[1]),
                                              static_cast<float>(inset[2]), static_cast<float>(inset[3])};
    platform::render::setSafeAreaInsets(insets);
    const platform::render::Letterbox screen(options_.width, options_.height, insets);
    platform::render::setCurrentScreen({screen.referenceScreenWidth(), screen.safeArea()});
    scenes::registerAll(engine().scenes());
}

// Scenes end first (their onDestroy may still write keys), then the modules in
// reverse, the store's last flush included.
GameApp::~GameApp() = default;

platform::Engine& GameApp::engine() const { return runner_->engine(); }

bool GameApp::shouldStop() const { return engine().quitRequested() || stopSignalled(); }

std::uint64_t GameApp::runFrames(std::uint64_t count) {
    std::uint64_t ran = 0;
    while (ran < count && !shouldStop()) {
        engine().runFrame();
        ++ran;
    }
    if (stopSignalled()) engine().quit();
    return ran;
}

int GameApp::run() {
    if (!engine().scenes().contains(options_.scene)) {
        platform::log::error("no scene named \"" + options_.scene + "\"");
        return 2;
    }
    engine().scenes().load(options_.scene);
    int status = options_.headless ? runHeadless() : runWindowed();
    if (options_.screenshot && !saveScreenshot() && status == 0) status = 1;
    if (options_.bot) {
        // The distance the bot reached, for soak runs and demos.
        platform::log::info(runner_->bot().summary());
        std::cout << runner_->bot().summary() << std::endl;
    }
    engine().shutdown();
    return status;
}

bool GameApp::saveScreenshot() {
    if (runner_->modules().renderer() == nullptr) {
        platform::log::error("no screenshot: nothing to draw with");
        return false;
    }
    if (!runner_->modules().render().saveScreenshot(*options_.screenshot)) return false;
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
    console::ConsoleContext context{engine(), runner_->store(), runner_->modules().input().keys(),
                                    runner_->modules().input().pointer(),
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
    runner_->modules().setRenderer(std::move(window));
    // Pointer positions land on the letterboxed reference screen, as the UI and the world see it.
    platform::input::SdlInput sdlInput(runner_->modules().input().keys(), runner_->modules().input().pointer(), [renderer](platform::Vec2 point) {
        const platform::render::ScreenPoint reference = renderer->windowToReference({point.x, point.y});
        return platform::Vec2{reference.x, reference.y};
    });
    WindowFrontEnd front;
    std::uint64_t frames = 0;
    while (!shouldStop() && (!options_.frames || frames < *options_.frames)) {
        front.pumpEvents(engine(), runner_->modules().ui(), sdlInput);
        engine().runFrame();  // the render module draws and presents the frame
        front.pace();
        ++frames;
    }
    return 0;
}

}  // namespace app
