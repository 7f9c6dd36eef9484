/*
 * Puts the leaderboard panel and a country dropdown into a small scene and drives it frame by
 * frame against a server at a given address. The constructor provides the server link and
 * registers the scene, load() builds it from the screen file, and showBoard() activates the panel.
 * After an action that sends requests, settle() runs frames until none is in flight. The lookups
 * search the loaded scenes anew at each call and throw when something is missing, so they need
 * load() first.
 */
#include "board_rig.h"

#include <chrono>
#include <stdexcept>

#include "online/countries.h"
#include "online/main_page_script.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/load_error.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/screen_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_table.h"
#include "scenes/run_scene_screens.h"
#include "scenes/screen_library.h"

namespace boardtest {
namespace {

namespace sf = platform::scene_file;

// A fixed step, so a number of frames stands for the same engine time on a fast or a slow machine:
// 60 frames are one second.
constexpr double boardFrameSeconds = 1.0 / 60.0;

game::assembly::Settings boardSettings(std::optional<game::assembly::PictureSize> picture) {
    game::assembly::Settings settings;
    // The real assets are needed, because the scene below is built from a screen file of the game.
    settings.assets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    settings.sounds = false;
    settings.withAds = false;
    settings.language = "en";
    settings.picture = picture;
    // Language and seed are fixed, so they do not vary from one run to the next.
    settings.seed = 5;
    return settings;
}

// The creation panel's dropdown as the main page lays it out: caption flag and name.
void buildCountryDropdown(platform::Scene& scene, platform::GameObject& canvas) {
    platform::GameObject& holder = scene.createObject("countriesDropDown");
    holder.transform().setParent(&canvas.transform(), false);
    holder.addComponent<platform::ui::RectTransform>().place({0.5f, 0.5f}, {0.0f, 300.0f}, {640.0f, 72.0f});
    holder.addComponent<platform::ui::Image>().setColor({1.0f, 0.98f, 0.94f, 1.0f});
    auto& list = holder.addComponent<platform::ui::Dropdown>();
    platform::GameObject& flag = scene.createObject("countryFlag");
    flag.transform().setParent(&holder.transform(), false);
    flag.addComponent<platform::ui::RectTransform>().place({0.0f, 0.5f}, {48.0f, 0.0f}, {64.0f, 48.0f});
    auto& flagImage = flag.addComponent<platform::ui::Image>();
    flagImage.preserveAspect = true;
    // Neither the flag nor the caption text takes the pointer, so a press on them is left to the
    // holder, which carries the dropdown.
    flagImage.raycastTarget = false;
    platform::GameObject& caption = scene.createObject("countryCaption");
    caption.transform().setParent(&holder.transform(), false);
    caption.addComponent<platform::ui::RectTransform>().place({0.0f, 0.5f}, {340.0f, 0.0f}, {520.0f, 64.0f});
    auto& captionText = caption.addComponent<platform::ui::Text>();
    captionText.raycastTarget = false;
    list.captionText = &captionText;
    list.captionImage = &flagImage;
    list.visibleItems = 8;
    // Filled last, when the caption's text and flag are already connected to the list.
    game::online::fillCountries(list, scene.engine().service<platform::render::SpriteLibrary>());
}

// Runs inside load(), not when the rig is constructed. Whatever is missing for the build is thrown
// as a logic_error, so a broken setup stops the test at once.
void buildBoardScene(platform::Scene& scene) {
    platform::Engine& engine = scene.engine();
    platform::GameObject& canvas = scene.createObject("boardCanvas");
    canvas.addComponent<platform::ui::Canvas>();
    // The build context below points to the same table, so the canvas and the screen file share
    // one set of operations.
    canvas.addComponent<sf::SceneOperations>(scenes::run_scene::gameOperations());
    buildCountryDropdown(scene, canvas);

    auto* screens = engine.service<scenes::ScreenLibrary>();
    // Has to come before the context is filled, which reads the styles through this pointer.
    if (screens == nullptr) throw std::logic_error("the runner's engine keeps no screen library");
    sf::BuildContext context;
    context.sprites = engine.service<platform::render::SpriteLibrary>();
    context.texts = &platform::ui::texts(engine);
    context.styles = screens->styles();
    context.operations = &scenes::run_scene::gameOperations();
    // Loading the screen and building it use the same context. The build moves it away, so this
    // call must stay ahead of buildScreen.
    const auto screen = screens->screen("scenes/main/leaderboard.json", context);
    if (!screen) throw std::logic_error("the leaderboard's screen file cannot be loaded (see the log)");
    // The page's toggle closes the panel, as on the main page.
    auto& page = canvas.addComponent<game::online::mainPageScript>();
    sf::LoadError error;
    const std::vector<platform::GameObject*> roots = sf::buildScreen(scene, *screen, &canvas, std::move(context), error);
    // An empty list is how the build reports failure, with the reason in `error`. The check also
    // protects the front() below.
    if (roots.empty()) throw std::logic_error("the leaderboard cannot be built: " + error.text());
    page.highScoreBoard = roots.front()->ref();
}

}  // namespace

// C++ initialises members in the order the class declares them, whatever the order here. The
// runner must be declared ahead of the engine and store taken from it, and http_ and reachability_
// ahead of the link and the polling that receive them.
BoardRig::BoardRig(const std::string& serverAddress, std::optional<game::assembly::PictureSize> picture)
    : runner(boardSettings(picture)),
      engine(runner.engine()),
      store(runner.store()),
      link_(http_, store, reachability_, serverAddress),
      polling_(engine, http_, reachability_) {
    // The engine gets a plain pointer to a member of the rig. It is provided before any scene is
    // loaded, so the link is there when the board is built.
    engine.provide<game::online::ServerLink>(&link_);
    engine.scenes().add("boardRig", buildBoardScene);
    store.setInt("asGuest", 1);
}

BoardRig::~BoardRig() {
    // The order matters: the scenes shut down while the link still exists, and then the engine's
    // pointer is cleared before the link is destroyed with the other members.
    engine.shutdown();
    engine.provide<game::online::ServerLink>(nullptr);
}

void BoardRig::load() {
    if (!engine.scenes().load("boardRig")) throw std::logic_error("the board's scene did not load");
}

// Works on a panel that is still hidden, because object() does not ask whether an object is
// active.
void BoardRig::showBoard() { object("highScoreBoard").setActive(true); }

void BoardRig::frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(boardFrameSeconds);
}

// Returns true once no request is in flight, and still none after two more frames, since handling
// a reply may send the next request. It gives up with false after 2000 rounds, which at 5 ms each
// is about 10 seconds of waiting.
bool BoardRig::settle() {
    for (int i = 0; i < 2000; ++i) {
        if (http_.inFlight() == 0) {
            frames(2);
            if (http_.inFlight() == 0) return true;
        }
        // Gives the server real time to answer. Without the wait, the rounds could be used up
        // before a reply arrives.
        http_.waitForActivity(std::chrono::milliseconds(5));
        frames(1);
    }
    return false;
}

// Returns the first match, active or not. Objects already marked for destruction are passed over,
// because they can still be listed beside their replacements.
platform::GameObject& BoardRig::object(std::string_view name) const {
    // The panel's own objects have names of their own; only the rows repeat theirs.
    for (const auto& scene : engine.scenes().loaded())
        for (const auto& each : scene->objects())
            if (each->name() == name && !each->destroyRequested()) return *each;
    throw std::runtime_error("no object " + std::string(name));
}

// The argument is compared with whole object names, so a slash in it does not lead down to a
// child.
platform::ui::Text& BoardRig::text(std::string_view path) const {
    auto* found = object(path).getComponent<platform::ui::Text>();
    if (found == nullptr) throw std::runtime_error("no text on " + std::string(path));
    return *found;
}

game::online::HighscoreTable& BoardRig::table() const {
    auto* found = object("highScoreBoard").getComponent<game::online::HighscoreTable>();
    if (found == nullptr) throw std::runtime_error("no HighscoreTable on the panel");
    return *found;
}

platform::ui::Dropdown& BoardRig::countries() const {
    auto* found = object("countriesDropDown").getComponent<platform::ui::Dropdown>();
    if (found == nullptr) throw std::runtime_error("no dropdown on countriesDropDown");
    return *found;
}

std::vector<platform::GameObject*> BoardRig::rows() const {
    std::vector<platform::GameObject*> shownRows;
    const platform::Transform& container = object("highscoreEntryContainer").transform();
    // Child 0 is left out even when active. With four children of which child 2 is inactive, the
    // result is children 1 and 3, in that order.
    for (std::size_t i = 1; i < container.childCount(); ++i) {
        platform::GameObject& row = container.child(i).gameObject();
        if (row.activeSelf() && !row.destroyRequested()) shownRows.push_back(&row);
    }
    return shownRows;
}

std::string BoardRig::cell(const platform::GameObject& row, std::string_view child) {
    // Searched from the row itself, as the rows repeat the same child names and object() would
    // give the first row's cell each time.
    platform::Transform* found = row.transform().find(child);
    const auto* shown = found != nullptr ? found->gameObject().getComponent<platform::ui::Text>() : nullptr;
    if (shown == nullptr) throw std::runtime_error("no text " + std::string(child) + " in a row");
    return shown->text();
}

}  // namespace boardtest
