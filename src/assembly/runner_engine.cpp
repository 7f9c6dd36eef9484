#include "assembly/runner_engine.h"

#include "assembly/language_texts.h"

#include "bot/bot.h"
#include "hub/ads/ads_module.h"
#include "hub/ads/simulated_ad_settings.h"
#include "online/countries.h"
#include "platform/audio/sound_bank.h"
#include "platform/device/device.h"
#include "platform/resources/resources.h"
#include "scenes/level_cache.h"
#include "scenes/screen_library.h"

#include <SDL.h>

namespace game::assembly {
namespace {

// Debian's public-domain flags (package iso-flags-svg), 4:3, one file per ISO code.
constexpr const char* flagFolder = "/usr/share/iso-flags-svg/country-4x3";

void gameResourceRules(platform::Resources& resources) {
    resources.mapFolder("Animation/", "animation", ".json");
    resources.mapFolder("I18n/", "i18n", ".txt");
    resources.mapFolder("flags/", flagFolder, ".svg");
    // A country's flag by its name, only through the country list's own table.
    resources.mapTable("countries/", game::online::flagTable());
    resources.mapExact("No1", "sprites/ranks/no1.svg");
    resources.mapExact("No2", "sprites/ranks/no2.svg");
    resources.mapExact("No3", "sprites/ranks/no3.svg");
}

platform::assembly::Settings engineSettings(const Settings& settings) {
    platform::assembly::Settings engine;
    engine.headless = settings.headless;
    engine.frameSeconds = settings.frameSeconds;
    engine.seed = settings.seed;
    engine.assets = settings.assets;
    engine.resourceRules = gameResourceRules;
    // No table of the engine's own: with texts on, LanguageTexts fills the service
    // with the player's language (English beneath it) as the engine starts.
    if (settings.sounds) engine.soundRecipes = std::filesystem::path("sounds") / "effects.json";
    engine.soundDevice = !settings.headless;
    engine.language = settings.language;
    engine.store = settings.store;
    engine.storeFile = settings.storeFile;
    engine.picture = settings.picture;
    return engine;
}

}  // namespace

std::filesystem::path locateAssets() {
    std::filesystem::path executable = "runner";
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        executable = std::filesystem::path(base) / "runner";
        SDL_free(base);
    }
    return platform::Resources::locateAssets(executable);
}

std::vector<Part> RunnerEngine::gameParts(Settings& settings) {
    std::vector<Part> parts;
    if (settings.texts) {
        // The interface's language: the text service is refilled at every scene change.
        parts.push_back({Stage::game, [](platform::assembly::EngineAssembly& modules) {
                             auto& language = modules.join(std::make_unique<LanguageTexts>(
                                 modules.store(), modules.resources(), modules.device().language(), modules.texts()));
                             modules.offer(language.i18n());
                             language.refresh();
                         }});
    }
    // The bot taps like a player: after the input of the frame, before its physics.
    parts.push_back({Stage::controls, [this, enabled = settings.bot](platform::assembly::EngineAssembly& modules) {
                         bot_ = &modules.join(std::make_unique<game::bot::BotModule>());
                         bot_->setEnabled(enabled);
                     }});
    // The run scenes' level files, read once per engine with this engine's sprites and sounds.
    parts.push_back({Stage::game, [this](platform::assembly::EngineAssembly& modules) {
                         levels_ = &modules.offer(modules.keep(std::make_unique<scenes::LevelCache>(
                             &modules.sprites(), modules.engine().service<platform::audio::SoundBank>())));
                     }});
    // The run scenes' screen files, read once per engine from its assets folder.
    parts.push_back({Stage::game, [this](platform::assembly::EngineAssembly& modules) {
                         screens_ = &modules.offer(modules.keep(
                             std::make_unique<scenes::ScreenLibrary>(modules.resources().assetsRoot())));
                     }});
    if (settings.withAds) {
        const platform::ads::SimulatedAdSettings network =
            settings.ads ? *settings.ads : game::hub::simulatedAdSettingsFromEnvironment(settings.seed);
        game::hub::AdsModule::Settings ads;
        if (settings.adUnits) ads.unitIds = *settings.adUnits;
        ads.overlay = settings.adOverlay;
        parts.push_back({Stage::game, [this, network, ads](platform::assembly::EngineAssembly& modules) {
                             adProvider_ = &modules.keep(std::make_unique<platform::ads::SimulatedAdProvider>(network));
                             // The ads module joins the frame itself; it advances (and shows) the device's toasts.
                             adsModule_ = &modules.keep(std::make_unique<game::hub::AdsModule>(
                                 modules.engine(), *adProvider_, &modules.device(), ads));
                         }});
    }
    for (Part& part : settings.parts) parts.push_back(std::move(part));
    return parts;
}

RunnerEngine::RunnerEngine(Settings settings) {
    std::vector<Part> parts = gameParts(settings);
    assembly_ = std::make_unique<platform::assembly::EngineAssembly>(engineSettings(settings), std::move(parts));
}

RunnerEngine::~RunnerEngine() = default;

}  // namespace game::assembly
