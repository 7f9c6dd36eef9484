/*
 * Turns screen files into live objects for the scenes. A build request goes through
 * `buildScreenFile`, which gathers the engine's services, the operation table and the placeholder
 * values into one context, gets the parsed screen from the engine's `ScreenLibrary` and builds it
 * under the given parent. The library reads a file at its first request and keeps the result,
 * failures included, so later builds skip parsing. Component settings are mostly checked at that
 * first load and captured in a closure that each build runs. The helpers at the end serve scene
 * builders afterwards, finding objects by path and mirroring rows for right-to-left languages.
 */
#include "scenes/run_scene_screens.h"

#include "scenes/screen_library.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hub/ads/ad_operations.h"
#include "hub/ads/banner_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "online/i18n_text_translator.h"
#include "online/main_page_operations.h"
#include "hub/hub_operations.h"
#include "online/highscore_table.h"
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
#include "platform/store/prefs_store.h"
#include "platform/render/screen_geometry.h"
#include "platform/ui/narrow_layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_bidi.h"
#include "platform/ui/text_table.h"
#include "progress/world_table.h"
#include "run/move_sc.h"
#include "run/move_sc_operations.h"
#include "scenes/forest_backdrop.h"
#include "scenes/main_page_scene.h"
#include "scenes/run_scene_parts.h"
#include "widgets/run_widgets.h"
#include "widgets/widget_operations.h"
#include "world/stream/repeating_bg_operations.h"

namespace scenes::run_scene {
namespace {

namespace fs = std::filesystem;
namespace sf = platform::scene_file;

// The pictures are checked once, when the file loads; each build only looks them up.
sf::PreparedComponent frameCycle(const nlohmann::json& settings) {
    const sf::SettingsReader read(settings, {"frames", "framesPerSecond"});
    const nlohmann::json* frames = read.raw("frames");
    // A missing setting, a value of another type and an empty list all end in the same error, so
    // `FrameCycle` is never made with zero pictures.
    if (frames == nullptr || !frames->is_array() || frames->empty())
        throw sf::SettingsError("setting \"frames\" must be a list of pictures");
    std::vector<std::string> files;
    for (const nlohmann::json& frame : *frames) {
        if (!frame.is_string()) throw sf::SettingsError("setting \"frames\" must be a list of pictures");
        std::string file = frame.get<std::string>();
        // Only the form of the path is judged here; whether the picture exists is seen in the
        // closure below, where the sprite library is at hand.
        if (!platform::render::isSafeRelativePath(file) || !file.ends_with(".svg"))
            throw sf::SettingsError("setting \"frames\": \"" + file + "\" is not an SVG path below the sprite folder");
        files.push_back(std::move(file));
    }
    const float rate = read.number("framesPerSecond", 12.0f);
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(rate > 0.0f)) throw sf::SettingsError("setting \"framesPerSecond\" must be above zero");
    // The closure owns its file list and rate, so it can run for many builds after the settings it
    // came from are gone.
    return [files = std::move(files), rate](platform::GameObject& object, const sf::BuildContext& context) {
        std::vector<platform::render::SpriteRef> pictures;
        pictures.reserve(files.size());
        for (const std::string& file : files) {
            // Without a sprite library each file yields a null sprite and no error, which keeps
            // one entry per frame; with a library, a picture it cannot give stops the build.
            platform::render::SpriteRef sprite = context.sprites != nullptr ? context.sprites->get(file) : nullptr;
            if (context.sprites != nullptr && !sprite)
                throw sf::SettingsError("setting \"frames\": no picture \"" + file + "\"");
            pictures.push_back(std::move(sprite));
        }
        object.addComponent<widgets::FrameCycle>(std::move(pictures), rate);
    };
}

// A screen's second placement for narrow screens (4:3 up to the threshold); read
// once when the file loads, like the rect it changes.
sf::PreparedComponent narrowLayout(const nlohmann::json& settings) {
    const sf::SettingsReader read(settings,
                                  {"belowAspect", "anchor", "anchorMin", "anchorMax", "pivot", "size", "offset", "scale"});
    platform::ui::NarrowPlacement made;
    made.belowAspect = read.number("belowAspect", made.belowAspect);
    // A threshold at 4:3 or below would never apply; one beyond 64:27 always would.
    if (!(made.belowAspect > platform::render::narrowestWidth / platform::render::referenceHeight) ||
        !(made.belowAspect <= platform::render::widestWidth / platform::render::referenceHeight))
        throw sf::SettingsError("setting \"belowAspect\" must lie above 4:3 (1.34) and at most 64:27 (2.37)");
    // "anchor" stands for both corners at once, so giving it beside either single corner would
    // leave two answers for the same value.
    if (read.has("anchor") && (read.has("anchorMin") || read.has("anchorMax")))
        throw sf::SettingsError("give \"anchor\" or \"anchorMin\" and \"anchorMax\", not both");
    // An absent setting stays `nullopt` instead of becoming (0, 0), so a deliberate zero offset
    // can be told from no offset at all.
    auto given = [&read](std::string_view key) -> std::optional<platform::Vec2> {
        if (!read.has(key)) return std::nullopt;
        return read.vec2(key, {});
    };
    // The single "anchor" goes into both corners: (0.5, 1) gives `anchorMin` and `anchorMax` (0.5,
    // 1), a point anchor.
    made.anchorMin = read.has("anchor") ? given("anchor") : given("anchorMin");
    made.anchorMax = read.has("anchor") ? given("anchor") : given("anchorMax");
    made.pivot = given("pivot");
    made.size = given("size");
    made.offset = given("offset");
    made.scale = given("scale");
    if (made.changesNothing())
        throw sf::SettingsError("a narrow layout that changes nothing: give \"offset\", \"size\", \"scale\", ...");
    // The check is skipped when no scale is given. Both axes must pass, so (1, 0) is refused, and
    // NaN too.
    if (made.scale && !(made.scale->x > 0.0f && made.scale->y > 0.0f))
        throw sf::SettingsError("setting \"scale\" must be above zero");
    // The rect can only be looked for here, because the settings alone do not show which object
    // they belong to. It must already be on the object when this closure runs.
    return [made](platform::GameObject& object, const sf::BuildContext&) {
        if (object.getComponent<platform::ui::RectTransform>() == nullptr)
            throw sf::SettingsError("a narrow layout needs the object's \"rect\"");
        auto& layout = object.addComponent<platform::ui::NarrowLayout>(made);
        // Before the scene's builder reads or mirrors the rect, and before the first frame.
        layout.fit();
    };
}

// Apart from the values, which are moved in, the context mostly borrows: its pointers lead to the
// engine's services, the kept styles and the shared operation table, so it must not outlive them.
// The styles are null when their file cannot be used.
sf::BuildContext contextFor(platform::Engine& engine, ScreenLibrary& kept, ScreenValues values) {
    sf::BuildContext context;
    context.sprites = engine.service<platform::render::SpriteLibrary>();
    context.sounds = engine.service<platform::audio::SoundBank>();
    context.texts = &platform::ui::texts(engine);
    context.styles = kept.styles();
    context.operations = &gameOperations();
    context.values = std::move(values);
    // Arabic switches the texts to the Arabic face, as the translated texts of a built screen do.
    context.translatedText = game::online::screenTextFonts(engine.service<platform::PrefsStore>());
    return context;
}

ScreenValues runValues(const RunSceneBuild& build) {
    ScreenValues values;
    values["price"] = std::to_string(game::move_sc::continuePrice);
    // The results' restart button restarts this scene's world (the forest's where the world is unknown).
    const progress::WorldEntry* world = progress::worldAt(build.world);
    // An unknown world falls back to entry 0, which is dereferenced unchecked, so the world table
    // must always have a first entry.
    values["restart"] = std::string((world != nullptr ? *world : *progress::worldAt(0)).restartOperation);
    values["reward"] = std::to_string(game::hub::videoRewardDiamonds);
    return values;
}

}  // namespace

// The table is filled by the first call and lives until the program ends, which is why contexts
// can hold its plain address. A new group of operations has to be registered inside the lambda,
// since callers only get a const reference.
const platform::scene_file::OperationTable& gameOperations() {
    static const sf::OperationTable table = [] {
        sf::OperationTable made;
        game::registerMoveScOperations(made);
        game::hub::registerAdOperations(made);
        widgets::registerWidgetOperations(made);
        game::online::registerMainPageOperations(made);
        registerMainPageShopOperations(made);
        game::registerRepeatingBgOperations(made);
        game::hub::registerHubOperations(made);
        game::online::registerHighscoreOperations(made);
        return made;
    }();
    return table;
}

void registerScreenComponents(platform::scene_file::ComponentRegistry& registry) {
    // Components without settings: checked when the file loads, so each build only adds them.
    registry.addPrepared("JumpControl", [](const nlohmann::json& settings) -> sf::PreparedComponent {
        // The reader is made only for its check of the settings against an empty list of names;
        // nothing is read from it.
        const sf::SettingsReader read(settings, {});
        return [](platform::GameObject& object, const sf::BuildContext&) {
            object.addComponent<widgets::JumpControl>();
        };
    });
    registry.addPrepared("bannerAdManager", [](const nlohmann::json& settings) -> sf::PreparedComponent {
        const sf::SettingsReader read(settings, {});
        return [](platform::GameObject& object, const sf::BuildContext&) {
            object.addComponent<game::hub::bannerAdManager>();
        };
    });
    registry.addPrepared("BannerWhileShown", [](const nlohmann::json& settings) -> sf::PreparedComponent {
        const sf::SettingsReader read(settings, {});
        return [](platform::GameObject& object, const sf::BuildContext&) {
            object.addComponent<widgets::BannerWhileShown>();
        };
    });
    registry.addPrepared("FrameCycle", frameCycle);
    registry.addPrepared("NarrowLayout", narrowLayout);
    // The moving parts of the forest behind the hub (its clouds, crowns and idle runner).
    registerBackdropComponents(registry);
    // The main page's leaderboard panel: its loading text, rank and rank title by path.
    registry.add("HighscoreTable", [](platform::GameObject& object, const nlohmann::json& settings, const sf::BuildContext&) {
        // This component is added with `add` and not prepared at load, because its settings are
        // paths that must be resolved from the object being built. A path left out leaves the
        // field at its default.
        const sf::SettingsReader read(settings, object, {"loadingtext", "rankNo", "rankNotitle"});
        auto& table = object.addComponent<game::online::HighscoreTable>();
        if (read.has("loadingtext")) table.loadingtext = read.object("loadingtext").ref();
        if (read.has("rankNo")) table.rankNo = read.component<platform::ui::Text>("rankNo");
        if (read.has("rankNotitle")) table.rankNotitle = read.object("rankNotitle").ref();
    });
}

std::vector<platform::GameObject*> buildScreenFile(RunSceneBuild& build, std::string_view file,
                                                   platform::GameObject& parent) {
    return buildScreenFile(build.scene, file, parent, runValues(build));
}

std::vector<platform::GameObject*> buildScreenFile(platform::Scene& scene, std::string_view file,
                                                   platform::GameObject& parent, ScreenValues values) {
    auto* kept = scene.engine().service<ScreenLibrary>();
    // The library is an engine service, so it has to be registered before any screen is built;
    // otherwise the caller gets an empty list and must cope with it.
    if (kept == nullptr) {
        platform::log::error("screens: this engine keeps no screen library; \"" + std::string(file) + "\" is not built");
        return {};
    }
    // The context is needed twice, first for a possible load and then for the build, which takes
    // it over by move. Neither `values` nor `context` may be used after those moves.
    sf::BuildContext context = contextFor(scene.engine(), *kept, std::move(values));
    const std::shared_ptr<const sf::LoadedScreen> screen = kept->screen(file, context);
    // Nothing is logged here, since the library reported the fault when it first tried the file.
    if (!screen) return {};
    sf::LoadError error;
    std::vector<platform::GameObject*> roots = sf::buildScreen(scene, *screen, &parent, std::move(context), error);
    if (roots.empty()) platform::log::error("screens: " + error.text());
    return roots;
}

namespace {

// Only the horizontal side flips; the vertical one stays, and the centred anchors come back
// unchanged.
platform::ui::TextAnchor mirrored(platform::ui::TextAnchor anchor) {
    using platform::ui::TextAnchor;
    switch (anchor) {
        case TextAnchor::upperLeft: return TextAnchor::upperRight;
        case TextAnchor::upperRight: return TextAnchor::upperLeft;
        case TextAnchor::middleLeft: return TextAnchor::middleRight;
        case TextAnchor::middleRight: return TextAnchor::middleLeft;
        case TextAnchor::lowerLeft: return TextAnchor::lowerRight;
        case TextAnchor::lowerRight: return TextAnchor::lowerLeft;
        case TextAnchor::upperCenter:
        case TextAnchor::middleCenter:
        case TextAnchor::lowerCenter: break;
    }
    return anchor;
}

}  // namespace

// Works in two passes: the first measures the stretch covered by `row` and `spanning` together,
// the second mirrors the `row` objects inside it. Without `spanning`, a second call would mirror
// the row back, so call it once for each built row.
void orderForReading(const platform::ui::Text* reading, std::initializer_list<platform::GameObject*> row,
                     std::initializer_list<platform::GameObject*> spanning) {
    if (reading == nullptr || !platform::ui::readsRightToLeft(reading->text())) return;
    std::vector<platform::ui::RectTransform*> rects;
    for (platform::GameObject* object : row)
        if (object != nullptr)
            if (auto* rect = object->getComponent<platform::ui::RectTransform>()) rects.push_back(rect);
    // Counted before the spanning objects join, so a single movable object stays where it is even
    // when `spanning` is given.
    if (rects.size() < 2) return;
    const std::size_t moved = rects.size();
    for (platform::GameObject* object : spanning)
        if (object != nullptr)
            if (auto* rect = object->getComponent<platform::ui::RectTransform>()) rects.push_back(rect);
    // Left and right edges from the shared anchor point.
    const float anchor = rects.front()->anchorMin.x;
    float spanLeft = 0.0f, spanRight = 0.0f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const platform::ui::RectTransform& r = *rects[i];
        // Positions can be compared only from one anchor point, and `sizeDelta.x` is the width
        // only where both anchors agree. Every rect is checked before the first one moves, so a
        // refused row is left whole.
        if (r.anchorMin.x != anchor || r.anchorMax.x != anchor) {
            platform::log::error("screens: \"" + r.gameObject().name() +
                                 "\" does not share its row's anchor; the row keeps its order");
            return;
        }
        // With position 10, pivot 0.5 and width 40 the left edge is 10 - 20 = -10 and the right
        // edge 30.
        const float left = r.anchoredPosition.x - r.pivot.x * r.sizeDelta.x;
        spanLeft = i == 0 ? left : std::min(spanLeft, left);
        spanRight = i == 0 ? left + r.sizeDelta.x : std::max(spanRight, left + r.sizeDelta.x);
    }
    // Drops the spanning rects, which were appended last and only widen the stretch.
    rects.resize(moved);
    for (platform::ui::RectTransform* r : rects) {
        const float right = r->anchoredPosition.x + (1.0f - r->pivot.x) * r->sizeDelta.x;
        // The distance from the right end becomes the distance from the left end. A number at 0 to
        // 40 and its unit at 44 to 60 span 0 to 60: the number's left becomes 0 + 60 - 40 = 20,
        // the unit's 0 + 60 - 60 = 0. The unit now covers 0 to 16 and the number 20 to 60, with
        // the gap of 4 kept.
        const float left = spanLeft + spanRight - right;
        // Back from a left edge to a pivot position, the reverse of the first pass; pivot and
        // width do not change.
        r->anchoredPosition.x = left + r->pivot.x * r->sizeDelta.x;
        if (auto* text = r->gameObject().getComponent<platform::ui::Text>())
            text->alignment = mirrored(text->alignment);
    }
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

namespace scenes {

namespace sf = platform::scene_file;

// Fills the registry with the engine's and the game's components before any file can be loaded; no
// file is read yet.
ScreenLibrary::ScreenLibrary(std::filesystem::path assets) : assets_(std::move(assets)) {
    sf::registerEngineComponents(registry_);
    run_scene::registerScreenComponents(registry_);
}

const sf::TextStyles* ScreenLibrary::styles() {
    if (!stylesRead_) {
        // Set before the attempt, so a faulty styles file is read and logged once and later calls
        // just return null.
        stylesRead_ = true;
        sf::LoadError error;
        styles_ = sf::TextStyles::load(assets_ / "ui" / "styles.json", error);
        if (!styles_) platform::log::error("screens: the text styles cannot be used: " + error.text());
    }
    return styles_ ? &*styles_ : nullptr;
}

// The key is the file path alone. The context therefore matters only to the first request; later
// ones get the same screen whatever values they bring, and the builder passes its own values again
// when it builds.
std::shared_ptr<const sf::LoadedScreen> ScreenLibrary::screen(std::string_view file, const sf::BuildContext& context) {
    if (auto found = screens_.find(file); found != screens_.end()) return found->second;
    sf::LoadError error;
    std::optional<sf::LoadedScreen> loaded = sf::loadScreen(assets_ / file, registry_, context, error);
    std::shared_ptr<const sf::LoadedScreen> screen;
    if (loaded) {
        screen = std::make_shared<const sf::LoadedScreen>(std::move(*loaded));
    } else {
        platform::log::error("screens: " + error.text());
    }
    // A failed load is stored as a null pointer under its path, so a faulty file is neither read
    // nor logged again by this library.
    return screens_.emplace(std::string(file), std::move(screen)).first->second;
}

}  // namespace scenes
