/*
 * Builds the title screen and runs it: the title, a play button, a button for each world and the
 * runners to choose from. The builders share one build record and place everything in reference
 * pixels from the top edge, while the screen component on the camera handles the presses. Presses
 * lead to two operations, one that stores a world and loads its scene, and one that stores a
 * runner and marks it. The progress store is the source of the choice: the marks are set by
 * reading it back, both at the start and after each choice. The interim hub is the same screen
 * without the first start-up.
 */
#include "scenes/title_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "online/i18n_text_translator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen_geometry.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_table.h"
#include "progress/first_start_up.h"
#include "progress/keys.h"
#include "progress/run_keys.h"
#include "progress/world_table.h"
#include "scenes/forest_backdrop.h"
#include "scenes/run_scene_art.h"
#include "scenes/run_scene_ui.h"

#include <nlohmann/json.hpp>

namespace scenes {

namespace {

using progress::runnerCount;
using progress::worldCount;

// The purpose is passed in only to complete the error message; callers must still handle null.
platform::PrefsStore* storeOf(const platform::Component& component, const char* forWhat) {
    platform::PrefsStore* store = component.engine().service<platform::PrefsStore>();
    if (store == nullptr) platform::log::error(std::string("title screen: no progress store to ") + forWhat);
    return store;
}

}  // namespace

// The first start-up runs before the marks are set, so they show the store as it left it. Without
// a store the error is logged and the marks are still set.
void TitleScreen::start() {
    if (runsFirstStartUp_) {
        if (platform::PrefsStore* store = storeOf(*this, "start the installation")) progress::runFirstStartUp(*store);
    }
    showChosenRunner();
}

void TitleScreen::playWorld(int world) {
    // The index is used on the world table below, so it is checked before anything is stored: with
    // five worlds, -1 and 5 are refused and the store stays as it was.
    if (world < 0 || world >= worldCount) {
        platform::log::error("title screen: no world " + std::to_string(world) + " to play");
        return;
    }
    platform::PrefsStore* store = storeOf(*this, "start a run");
    if (store == nullptr) return;
    // The choice and the run's start marks are written before the load is asked for; without a
    // store no run starts at all.
    store->setInt(progress::key::selectedworld, world);
    // What the hub leaves before every run: fresh challenges, a run just begun.
    progress::markRunStart(*store);
    scenes().load(progress::worlds[static_cast<std::size_t>(world)].scene);
}

void TitleScreen::chooseCharacter(int character) {
    if (character < 0 || character >= runnerCount) {
        platform::log::error("title screen: no runner " + std::to_string(character) + " to choose");
        return;
    }
    platform::PrefsStore* store = storeOf(*this, "choose a runner");
    if (store == nullptr) return;
    // Only the store is changed here. The marks follow by reading it back, so what is shown and
    // what is saved cannot drift apart.
    store->setInt(progress::key::selectedCharacter, character);
    showChosenRunner();
}

void TitleScreen::showChosenRunner() {
    // Unlike the operations above, this takes a missing store silently and falls back to runner 0.
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    const int stored = store != nullptr ? store->getInt(progress::key::selectedCharacter) : 0;
    // A stored index the game does not know marks nobody rather than a guess.
    chosen_ = stored >= 0 && stored < runnerCount ? stored : -1;
    // Every slot is set, not just the new one, so the earlier choice loses its mark and its gold
    // name in the same pass. An empty slot is skipped.
    for (int i = 0; i < runnerCount; ++i) {
        const bool chosen = i == chosen_;
        const auto slot = static_cast<std::size_t>(i);
        if (platform::GameObject* mark = runnerMarks[slot].get()) mark->setActive(chosen);
        if (platform::ui::Text* name = runnerNames[slot].get()) name->setColor(chosen ? ui::gold : ui::cream);
    }
}

// Reports the index as it was last shown; -1 means that no runner is marked.
void TitleScreen::describe(nlohmann::json& out) const { out["chosenRunner"] = chosen_; }

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::ui::TextAnchor;
namespace text = title_text;

// The layout, in reference pixels from the screen's top edge (y down).
constexpr float ribbonTop = 24.0f;
// The tops below leave room for the scaled heights: the ribbon is 150 x 1.3 = 195 high and ends at
// 219, above the play button at 246; that one is 140 x 1.35 = 189 high and ends at 435, above the
// worlds at 488.
constexpr float ribbonScale = 1.3f;
constexpr float playTop = 246.0f;
constexpr float playScale = 1.35f;
constexpr float worldsTop = 488.0f;
constexpr float worldButtonScale = 0.72f;
constexpr float worldSpacing = 340.0f;
constexpr float grassTop = 872.0f;         // the top of the turf
constexpr float surfaceDepth = 30.0f;      // the walking line below the turf's top
constexpr float runnerSize = 200.0f;       // a 120 px figure shown larger
// The feet stand at row 116 of the 120 px figure, so 4 px below them stay empty. At a size of 200
// the feet are 193.3 below the figure's top.
constexpr float runnerFeet = 116.0f / 120.0f;
constexpr float runnerSpacing = 290.0f;
// The unscaled size of a button picture. Layouts use this size and the object's scale does the
// rest, so a label can be placed in the art's own pixels.
constexpr Vec2 buttonArt{400.0f, 140.0f};

// The world buttons' colours, in the order of the world table.
const char* const worldButtonArt[] = {"panels/button_green.svg", "panels/button_orange.svg",
                                      "panels/button_purple.svg", "panels/button_red.svg",
                                      "panels/button_blue.svg"};
static_assert(std::size(worldButtonArt) == progress::worlds.size(), "a button colour for every world");

// Lives only while the screen is being built. Click handlers outlive it, so they must copy what
// they need and not hold a reference to it.
struct TitleBuild {
    platform::Scene& scene;
    run_scene::RunArt art;
    const platform::ui::TextTable& texts;
    TitleScreen& screen;
    // Handlers copy this and look the screen up at each press; if it is gone, the press does
    // nothing.
    platform::Ref<TitleScreen> screenRef;
    // The chosen language's face for the words (Arabic), as the screen files' texts take it.
    std::function<void(platform::ui::Text&, std::string_view)> languageFont;
};

// A label with the words of `id`, in the chosen language's face.
platform::ui::Text& words(TitleBuild& build, GameObject& object, std::string_view id, const ui::LabelStyle& style) {
    // The label sets the style's font first, so the language's face has to be applied after it to
    // take effect.
    platform::ui::Text& text = ui::label(object, build.texts.get(id), style);
    if (build.languageFont) build.languageFont(text, id);
    return text;
}

// The UI counts upwards, so a top of 246 becomes the position -246 from the middle of the top
// edge.
ui::RectLayout fromTop(float centreX, float top, Vec2 size) {
    return ui::topCentre({centreX, -top}, size);
}

// A wide button from the art at `scale`, its words centred on the face.
GameObject& wideButton(TitleBuild& build, GameObject& canvas, std::string name, const char* sprite,
                       ui::RectLayout layout, float scale, std::string_view wordsId, int wordSize) {
    GameObject& object = ui::child(canvas, std::move(name), layout);
    // The scale also applies to the label below it, which is why the label's box and word size are
    // given for the unscaled 400 x 140 picture.
    object.transform().setLocalScale({scale, scale, 1.0f});
    ui::picture(object, build.art.sprite(sprite), true);
    // The face sits above the button's shadow: words a little high of the middle.
    words(build, ui::child(object, object.name() + "Label", ui::inArt({20.0f, 12.0f}, {360.0f, 104.0f})), wordsId,
          {wordSize, ui::cream, ui::boldFont, TextAnchor::middleCenter});
    return object;
}

void buildTitle(TitleBuild& build, GameObject& canvas) {
    GameObject& band = ui::child(canvas, "titleRibbon", fromTop(0.0f, ribbonTop, {760.0f, 150.0f}));
    band.transform().setLocalScale({ribbonScale, ribbonScale, 1.0f});
    ui::picture(band, build.art.sprite("panels/ribbon.svg"));
    words(build, ui::child(band, "title", ui::inArt({76.0f, 16.0f}, {608.0f, 100.0f})), text::gameName,
          {68, ui::cream, ui::boldFont, TextAnchor::middleCenter});
}

void buildPlay(TitleBuild& build, GameObject& canvas) {
    GameObject& play = wideButton(build, canvas, std::string(playButtonName), "panels/button_green.svg",
                                  fromTop(0.0f, playTop, buttonArt), playScale, text::play, 72);
    // The play button starts the first world of the table, whichever world was played last.
    ui::bindClick(play, [screen = build.screenRef] {
        if (TitleScreen* s = screen.get()) s->playWorld(0);
    });
}

void buildWorlds(TitleBuild& build, GameObject& canvas) {
    // A narrow screen (4:3) gets the row a little smaller, so every world's button shows whole.
    constexpr float rowWidth = worldSpacing * (worldCount - 1) + buttonArt.x * worldButtonScale;
    constexpr float sideMargin = 24.0f;
    // The full row is 340 x 4 + 400 x 0.72 = 1648 wide. A frame 1440 wide leaves 1392 between the
    // margins, so the fit is about 0.845; from 1696 on it stays 1, as the row is never enlarged.
    const float available = platform::ui::screenFrame().size.x - 2.0f * sideMargin;
    const float fit = std::min(1.0f, available / rowWidth);
    for (int world = 0; world < worldCount; ++world) {
        const auto slot = static_cast<std::size_t>(world);
        // The middle world stands at 0: with five worlds the factors run from -2 to 2, so at full
        // size the outer buttons are centred at -680 and 680. The fit shrinks both the spacing and
        // the buttons, which keeps the gaps in proportion.
        const float x = fit * worldSpacing * static_cast<float>(world - worldCount / 2);
        const progress::WorldEntry& entry = progress::worlds[slot];
        GameObject& button = wideButton(build, canvas, std::string(entry.titleButton), worldButtonArt[slot],
                                        fromTop(x, worldsTop, buttonArt), fit * worldButtonScale, entry.titleText, 52);
        ui::bindClick(button, [screen = build.screenRef, world] {
            if (TitleScreen* s = screen.get()) s->playWorld(world);
        });
    }
}

// The runners stand on the turf; a press anywhere on one (figure or name) chooses it.
void buildRunners(TitleBuild& build, GameObject& canvas) {
    // Places the figure so that its feet, not its lower edge, meet the walking line: 872 + 30 -
    // 193.3 gives a top of about 708.7. The tile starts 40 higher, which is why the figure sits at
    // 40 inside it.
    constexpr float figureTop = grassTop + surfaceDepth - runnerSize * runnerFeet;
    constexpr float markSize = 280.0f;
    constexpr float tileTop = figureTop - 40.0f;
    // The names stand a little above the bottom; an inset there (rounded corners) lifts them.
    const float safeHeight = platform::ui::screenFrame().size.y;
    // The smaller height wins. On a full frame of 1080 the tile is about 387.3 high and ends 24
    // above the bottom; once the frame is lower than 1064, the tile ends 8 above the frame's
    // bottom instead.
    const Vec2 tileSize{260.0f, std::min(1080.0f - tileTop - 24.0f, safeHeight - tileTop - 8.0f)};
    for (int character = 0; character < runnerCount; ++character) {
        const auto slot = static_cast<std::size_t>(character);
        const progress::RunnerEntry& runner = progress::runners[slot];
        const std::string name(runner.name);
        // The 1.5 centres a row of four, at -435, -145, 145 and 435; another number of runners
        // needs another middle.
        const float x = runnerSpacing * (static_cast<float>(character) - 1.5f);
        GameObject& tile = ui::child(canvas, std::string(runner.titleButton), fromTop(x, tileTop, tileSize));
        const float inX = (tileSize.x - runnerSize) / 2.0f;
        // The mark shares the figure's centre, (130, 140) in the tile. It is 280 wide in a tile of
        // 260, so it reaches 10 past each side.
        GameObject& mark = ui::child(tile, std::string(runner.titleMark),
                                     ui::inArt({(tileSize.x - markSize) / 2.0f, 40.0f + runnerSize / 2.0f - markSize / 2.0f},
                                               {markSize, markSize}));
        ui::picture(mark, build.art.sprite("effects/super_aura.svg"));
        ui::picture(ui::child(tile, name + "Figure", ui::inArt({inX, 40.0f}, {runnerSize, runnerSize})),
                    build.art.sprite(std::string(runner.spriteFolder) + "/stand.svg"));
        // Measured from the tile's bottom, so the name moves up with it when the tile gets
        // shorter. The plate is stretched to its box, which is why the aspect kept by the picture
        // helper is switched off.
        GameObject& pill = ui::child(tile, name + "Plate",
                                     ui::inArt({10.0f, tileSize.y - 72.0f}, {240.0f, 68.0f}));
        ui::picture(pill, build.art.sprite("hud/counter_back.svg")).preserveAspect = false;
        platform::ui::Text& label = words(build, ui::child(pill, name + "Name", ui::filling()), runner.titleText,
                                          {40, ui::cream, ui::boldFont, TextAnchor::middleCenter});
        // A long name ("Streifenhörnchen") shrinks to stay on its plate.
        label.minFontSize = 24;
        // The slot is the runner's index, the same number the store holds; that is how the marks
        // find the chosen runner.
        build.screen.runnerMarks[slot] = mark.ref();
        build.screen.runnerNames[slot] = &label;
        // The tile has no image of its own, so the click adds a transparent one over the whole
        // tile. Its figure, mark and plate let presses through, so they reach the tile.
        ui::bindClick(tile, [screen = build.screenRef, character] {
            if (TitleScreen* s = screen.get()) s->chooseCharacter(character);
        });
    }
}

void buildScreen(platform::Scene& scene, bool runsFirstStartUp) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<platform::render::Camera>().setBackgroundColor(platform::Color::fromBytes(143, 208, 240));
    // The component is made before the canvas, because the handlers need a reference to it and the
    // runners' builder fills its slots.
    TitleScreen& screen = camera.addComponent<TitleScreen>(runsFirstStartUp);

    TitleBuild build{scene,
                     run_scene::RunArt(scene.engine()),
                     platform::ui::texts(scene.engine()),
                     screen,
                     &screen,
                     game::online::screenTextFonts(scene.engine().service<platform::PrefsStore>())};
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<platform::ui::Canvas>();
    // The backdrop gets the same turf height the runners are placed by; change it in the constant,
    // or their feet leave the ground.
    buildForestBackdrop(build.art, canvas, grassTop);
    buildTitle(build, canvas);
    buildPlay(build, canvas);
    buildWorlds(build, canvas);
    buildRunners(build, canvas);
}

}  // namespace

// Only this variant may run the first start-up; the hub shows the same screen and leaves the
// installation's progress alone.
void buildTitleScreen(platform::Scene& scene) { buildScreen(scene, true); }
void buildInterimHub(platform::Scene& scene) { buildScreen(scene, false); }

}  // namespace scenes
