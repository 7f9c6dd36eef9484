#include "scenes/run_scene_screens.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "hub/ads/ad_operations.h"
#include "hub/ads/banner_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/screen_file.h"
#include "platform/scene_file/settings_reader.h"
#include "platform/scene_file/text_styles.h"
#include "platform/ui/text_table.h"
#include "run/move_sc.h"
#include "run/move_sc_operations.h"
#include "scenes/run_scene_parts.h"
#include "widgets/run_widgets.h"
#include "widgets/widget_operations.h"
#include "world/stream/repeating_bg_operations.h"

namespace scenes::run_scene {
namespace {

namespace fs = std::filesystem;
namespace sf = platform::scene_file;

// Each world's restart, as move_sc names it.
constexpr const char* restartOperations[] = {"restartScene", "restartBeachScene", "restartCaveScene",
                                             "restartPharaohScene", "restartIceScene"};

// The pictures are checked once, when the file loads; each build only looks them up.
sf::PreparedComponent frameCycle(const nlohmann::json& settings) {
    const sf::SettingsReader read(settings, {"frames", "framesPerSecond"});
    const nlohmann::json* frames = read.raw("frames");
    if (frames == nullptr || !frames->is_array() || frames->empty())
        throw sf::SettingsError("setting \"frames\" must be a list of pictures");
    std::vector<std::string> files;
    for (const nlohmann::json& frame : *frames) {
        if (!frame.is_string()) throw sf::SettingsError("setting \"frames\" must be a list of pictures");
        std::string file = frame.get<std::string>();
        if (!platform::render::isSafeRelativePath(file) || !file.ends_with(".svg"))
            throw sf::SettingsError("setting \"frames\": \"" + file + "\" is not an SVG path below the sprite folder");
        files.push_back(std::move(file));
    }
    const float rate = read.number("framesPerSecond", 12.0f);
    if (!(rate > 0.0f)) throw sf::SettingsError("setting \"framesPerSecond\" must be above zero");
    return [files = std::move(files), rate](platform::GameObject& object, const sf::BuildContext& context) {
        std::vector<platform::render::SpriteRef> pictures;
        pictures.reserve(files.size());
        for (const std::string& file : files) {
            platform::render::SpriteRef sprite = context.sprites != nullptr ? context.sprites->get(file) : nullptr;
            if (context.sprites != nullptr && !sprite)
                throw sf::SettingsError("setting \"frames\": no picture \"" + file + "\"");
            pictures.push_back(std::move(sprite));
        }
        object.addComponent<widgets::FrameCycle>(std::move(pictures), rate);
    };
}

// What a screen file is, once read and trial-built: it holds no engine's
// state (the pictures, texts and actions are looked up again through the
// scene's own context at every build), so one copy serves every engine of the
// process. The registry lives here because the specs point at its factories.
struct ScreenLibrary {
    std::mutex mutex;
    sf::ComponentRegistry registry;
    std::optional<sf::TextStyles> styles;
    bool stylesRead = false;
    std::map<std::string, std::shared_ptr<const sf::LoadedScreen>, std::less<>> screens;

    ScreenLibrary() {
        sf::registerEngineComponents(registry);
        registerScreenComponents(registry);
    }
};

ScreenLibrary& library() {
    static ScreenLibrary kept;
    return kept;
}

fs::path assetsOf(const platform::Engine& engine) {
    if (const auto* resources = engine.service<platform::Resources>()) return resources->assetsRoot();
    return platform::Resources::locateAssets(fs::path());
}

sf::BuildContext contextFor(RunSceneBuild& build, const ScreenLibrary& kept) {
    platform::Engine& engine = build.scene.engine();
    sf::BuildContext context;
    context.sprites = engine.service<platform::render::SpriteLibrary>();
    context.sounds = engine.service<platform::audio::SoundBank>();
    context.texts = &platform::ui::texts(engine);
    context.styles = kept.styles ? &*kept.styles : nullptr;
    context.operations = &gameOperations();
    context.values["price"] = std::to_string(game::move_sc::continuePrice);
    const int world = build.world >= 0 && build.world < static_cast<int>(std::size(restartOperations)) ? build.world : 0;
    context.values["restart"] = restartOperations[world];
    context.values["reward"] = std::to_string(game::hub::videoRewardDiamonds);
    return context;
}

}  // namespace

const platform::scene_file::OperationTable& gameOperations() {
    static const sf::OperationTable table = [] {
        sf::OperationTable made;
        game::registerMoveScOperations(made);
        game::hub::registerAdOperations(made);
        widgets::registerWidgetOperations(made);
        game::registerRepeatingBgOperations(made);
        return made;
    }();
    return table;
}

void registerScreenComponents(platform::scene_file::ComponentRegistry& registry) {
    registry.add("JumpControl", [](platform::GameObject& object, const nlohmann::json& settings, const sf::BuildContext&) {
        const sf::SettingsReader read(settings, object, {});
        object.addComponent<widgets::JumpControl>();
    });
    registry.add("bannerAdManager", [](platform::GameObject& object, const nlohmann::json& settings, const sf::BuildContext&) {
        const sf::SettingsReader read(settings, object, {});
        object.addComponent<game::hub::bannerAdManager>();
    });
    registry.add("BannerWhileShown", [](platform::GameObject& object, const nlohmann::json& settings, const sf::BuildContext&) {
        const sf::SettingsReader read(settings, object, {});
        object.addComponent<widgets::BannerWhileShown>();
    });
    registry.addPrepared("FrameCycle", frameCycle);
}

std::vector<platform::GameObject*> buildScreenFile(RunSceneBuild& build, std::string_view file,
                                                   platform::GameObject& parent) {
    ScreenLibrary& kept = library();
    std::shared_ptr<const sf::LoadedScreen> screen;
    sf::BuildContext context;
    {
        // Only the library is guarded; the build below runs unlocked.
        const std::lock_guard lock(kept.mutex);
        const fs::path assets = assetsOf(build.scene.engine());
        if (!kept.stylesRead) {
            kept.stylesRead = true;
            sf::LoadError error;
            kept.styles = sf::TextStyles::load(assets / "ui" / "styles.json", error);
            if (!kept.styles) platform::log::error("screens: the text styles cannot be used: " + error.text());
        }
        context = contextFor(build, kept);
        auto found = kept.screens.find(file);
        if (found == kept.screens.end()) {
            sf::LoadError error;
            std::optional<sf::LoadedScreen> loaded = sf::loadScreen(assets / file, kept.registry, context, error);
            if (!loaded) {
                platform::log::error("screens: " + error.text());
                return {};
            }
            found = kept.screens.emplace(std::string(file), std::make_shared<const sf::LoadedScreen>(std::move(*loaded))).first;
        }
        screen = found->second;
    }
    sf::LoadError error;
    std::vector<platform::GameObject*> roots = sf::buildScreen(build.scene, *screen, &parent, std::move(context), error);
    if (roots.empty()) platform::log::error("screens: " + error.text());
    return roots;
}

platform::GameObject* objectAt(platform::GameObject& root, std::string_view path) {
    platform::Transform* found = root.transform().find(path);
    if (found == nullptr) {
        platform::log::error("screens: no object \"" + std::string(path) + "\" below \"" + root.name() + "\"");
        return nullptr;
    }
    return &found->gameObject();
}

}  // namespace scenes::run_scene
