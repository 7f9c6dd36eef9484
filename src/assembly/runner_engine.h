#pragma once
// The runner's engine: the engine's modules (platform/assembly/engine_assembly.h,
// which also tells the frame order) and the game's, each at its stage:
//
//   controls  game::bot::BotModule, the autopilot (always there, so the console
//             can switch it on; on from the start with `bot`)
//   game      game::hub::AdsModule over the simulated ad network (it advances the
//             provider and the device's toasts and keeps the ad overlay), and the
//             level cache of the run scenes (scenes::LevelCache)
//
// The game, the test rigs and the benchmarks all start it here and choose by
// settings; what only one of them adds (the app's lifecycle and server link, a
// benchmark's stopwatch) joins as a Part at its stage.
//
//   game::assembly::RunnerEngine runner({.assets = app::locateAssets(), .seed = 7});
//   scenes::registerAll(runner.engine().scenes());
//
// Services offered to game code, besides the engine's (the store, the input,
// the sprite and animation libraries, the audio backend, the device):
//   platform::Resources         "Animation/X" animation/X.json, "I18n/X" i18n/X.txt,
//                               "No1".."No3" the rank medals, "flags/<iso code>" Debian's
//                               flags, "countries/<name>" a country's flag through the
//                               country list's table (online/countries.h)
//   platform::ui::TextTable     the interface texts in the player's language
//                               (assembly/language_texts.h), English where a table lacks one
//   game::online::I18n          the language choice
//   platform::audio::SoundBank  the sounds of assets/sounds/effects.json
//   platform::ads::AdProvider, game::hub::AdUnitIds, scenes::LevelCache, scenes::ScreenLibrary
//
// Destroying it ends the engine first, then takes everything down in reverse.

#include "hub/ads/ad_unit_ids.h"
#include "platform/ads/simulated_ads.h"
#include "platform/assembly/engine_assembly.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::bot {
class BotModule;
}
namespace game::hub {
class AdsModule;
}
namespace scenes {
class LevelCache;
class ScreenLibrary;
}

namespace game::assembly {

using platform::assembly::Part;
using platform::assembly::PictureSize;
using platform::assembly::Stage;

struct Settings {
    // No window, no sound device, a fixed frame time; addresses are recorded instead of opened.
    bool headless = true;
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::uint64_t> seed;
    // The game's files. A folder without them gives a rig of its own sprites
    // and controllers: then turn off the sounds and the texts, which it lacks.
    std::filesystem::path assets;
    // Synthesise the sound bank (slow under sanitizers); without it every sound is silent.
    bool sounds = true;
    // Read the language tables "I18n/<code>" (the player's, English beneath).
    bool texts = true;
    // The device language instead of the locale's.
    std::optional<std::string> language;

    // The store: one given (not owned), else this file, else in memory.
    platform::PrefsStore* store = nullptr;
    std::filesystem::path storeFile;

    // A headless picture to draw into (screenshots); none draws nothing.
    std::optional<PictureSize> picture;

    // The ad network and its module; off, the game runs without an advertising service.
    bool withAds = true;
    // The simulated ad network; none: RUNNER_AD_* from the environment, seeded with `seed`.
    std::optional<platform::ads::SimulatedAdSettings> ads;
    // The ad unit ids; none: from the environment.
    std::optional<game::hub::AdUnitIds> adUnits;
    // Put the ad overlay into the scenes (off for tests of the bare components).
    bool adOverlay = true;

    // The autopilot plays from the first frame.
    bool bot = false;

    // What this user alone adds, each at its stage.
    std::vector<Part> parts;
};

class RunnerEngine {
public:
    explicit RunnerEngine(Settings settings);
    ~RunnerEngine();
    RunnerEngine(const RunnerEngine&) = delete;
    RunnerEngine& operator=(const RunnerEngine&) = delete;

    platform::assembly::EngineAssembly& modules() { return *assembly_; }
    platform::Engine& engine() { return assembly_->engine(); }
    platform::PrefsStore& store() { return assembly_->store(); }
    // Both null without ads.
    platform::ads::SimulatedAdProvider* ads() { return adProvider_; }
    game::hub::AdsModule* adsModule() { return adsModule_; }
    game::bot::BotModule& bot() { return *bot_; }
    scenes::LevelCache& levels() { return *levels_; }
    scenes::ScreenLibrary& screens() { return *screens_; }

private:
    std::vector<Part> gameParts(Settings& settings);

    platform::ads::SimulatedAdProvider* adProvider_ = nullptr;
    game::hub::AdsModule* adsModule_ = nullptr;
    game::bot::BotModule* bot_ = nullptr;
    scenes::LevelCache* levels_ = nullptr;
    scenes::ScreenLibrary* screens_ = nullptr;
    std::unique_ptr<platform::assembly::EngineAssembly> assembly_;
};

// Where the game's files are: $RUNNER_ASSETS_DIR, beside the executable, or the
// source tree's (see platform::Resources::locateAssets).
std::filesystem::path locateAssets();

}  // namespace game::assembly
