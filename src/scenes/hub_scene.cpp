/*
 * Builds the hub in three stages: a camera carrying the hub component, then the objects of the
 * screen file, then the links between the two. The later steps look objects up by name below the
 * root that the screen build returns, so they cannot run before it. A name that is not found is
 * logged and leaves its reference empty, and building goes on. Click handlers hold a checked
 * reference to the component instead of a plain pointer, because a click may end the scene they
 * belong to.
 */
#include "scenes/hub_scene.h"

#include <memory>
#include <string>
#include <string_view>

#include "hub/repeating_bg_start.h"
#include "hub/swipe_selectors.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/screen_file.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text_table.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"
#include "scenes/run_scene_art.h"
#include "scenes/run_scene_screens.h"
#include "scenes/screen_library.h"
#include "scenes/shop_panel.h"

namespace scenes {
namespace {

namespace sf = platform::scene_file;
using game::hub::repeatingBGStart;
using platform::GameObject;

// The forest's sky behind the hub's backdrop.
constexpr platform::Color hubSky = platform::Color::fromBytes(143, 208, 240);

// The caller must already have the screen library, which supplies the styles. The sprite library
// and sound bank are passed on as the engine returns them, with no check here.
sf::BuildContext hubContext(platform::Engine& engine, ScreenLibrary& library) {
    sf::BuildContext context;
    context.sprites = engine.service<platform::render::SpriteLibrary>();
    context.sounds = engine.service<platform::audio::SoundBank>();
    context.texts = &platform::ui::texts(engine);
    context.styles = library.styles();
    context.operations = &run_scene::gameOperations();
    // The distance sentences name the same numbers the purchase checks.
    context.values["pharaohDistance"] = std::to_string(progress::worlds[3].bestDistanceNeeded);
    // The rows are picked by position: index 3 feeds the pharaoh sentence and index 4 the ice one.
    // Reordering the world table would put another world's distance into these sentences.
    context.values["iceDistance"] = std::to_string(progress::worlds[4].bestDistanceNeeded);
    return context;
}

// Returns null if the engine has no screen library, the library gives no screen, or the build
// yields no objects. The first and last cases are logged here; the middle one returns without a
// message from this function.
GameObject* buildScreen(platform::Scene& scene, GameObject& canvas) {
    auto* library = scene.engine().service<ScreenLibrary>();
    if (library == nullptr) {
        platform::log::error(std::string("hub: this engine keeps no screen library; \"") + hubScreenFile +
                             "\" is not built");
        return nullptr;
    }
    sf::BuildContext context = hubContext(scene.engine(), *library);
    // The library's lookup and the build share one context, and the build takes it over by move,
    // so this call has to come first. The shared pointer keeps the loaded screen alive while
    // objects are made from it.
    const std::shared_ptr<const sf::LoadedScreen> screen = library->screen(hubScreenFile, context);
    if (!screen) return nullptr;
    sf::LoadError error;
    const std::vector<GameObject*> roots = sf::buildScreen(scene, *screen, &canvas, std::move(context), error);
    if (roots.empty()) {
        platform::log::error("hub: " + error.text());
        return nullptr;
    }
    // Only the first root goes back to the caller, and every name lookup starts from it. An object
    // the hub needs must therefore sit under the file's first root.
    return roots.front();
}

// The object called `name` anywhere below `root` (names in the hub file are unique).
GameObject* named(GameObject& root, std::string_view name) {
    // The root itself can match. The search goes depth first, so a child's whole subtree is
    // searched before its next sibling, and a repeated name would give the first object in that
    // order.
    if (root.name() == name) return &root;
    platform::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (GameObject* found = named(t.child(i).gameObject(), name)) return found;
    return nullptr;
}

// Same search as `named`, but a miss is logged. It still returns null and stops nothing, so
// callers have to check the result.
GameObject* required(GameObject& root, std::string_view name) {
    GameObject* found = named(root, name);
    if (found == nullptr) platform::log::error("hub: the screen has no object \"" + std::string(name) + "\"");
    return found;
}

// Null has two causes: the object is missing, which `required` logs, or it exists without a T,
// which passes through here with no message.
template <class T>
T* componentNamed(GameObject& root, std::string_view name) {
    GameObject* object = required(root, name);
    return object != nullptr ? object->getComponent<T>() : nullptr;
}

// Turns a missing object into an empty reference, so the fields filled from it can be assigned
// without a check.
platform::Ref<GameObject> refTo(GameObject& root, std::string_view name) {
    GameObject* object = required(root, name);
    return object != nullptr ? object->ref() : platform::Ref<GameObject>();
}

// Ties the component's fields to the screen by the names given here as strings. Renaming an object
// in the hub file without changing its string compiles, but logs an error and leaves that field
// empty.
void fillReferences(repeatingBGStart& hub, GameObject& root, const run_scene::RunArt& art) {
    using platform::ui::Image;
    using platform::ui::Text;
    hub.ScoreText = componentNamed<Text>(root, "ScoreText");
    hub.ScoreText2 = componentNamed<Text>(root, "ScoreText2");
    hub.DistanceText = componentNamed<Text>(root, "DistanceText");
    hub.diamondText = componentNamed<Text>(root, "diamondText");
    hub.userNameText = componentNamed<Text>(root, "userNameText");
    hub.newsTxt = componentNamed<Text>(root, "newsTxt");
    hub.newsBtn = refTo(root, "newsBtn");
    hub.musicButton = componentNamed<Image>(root, "musicButton");
    hub.musicOn = art.sprite("hud/button_music_on.svg");
    hub.noMusic = art.sprite("hud/button_music_off.svg");

    hub.beachButton = componentNamed<Image>(root, "beachButton");
    hub.caveButton = componentNamed<Image>(root, "caveButton");
    hub.pharaohButton = componentNamed<Image>(root, "pharaohButton");
    hub.IceButton = componentNamed<Image>(root, "IceButton");
    hub.beachUnlocked = art.sprite("hub/world_beach.svg");
    hub.caveUnlocked = art.sprite("hub/world_cave.svg");
    hub.pharaohUnlocked = art.sprite("hub/world_pharaoh.svg");
    hub.IceUnlocked = art.sprite("hub/world_ice.svg");
    hub.magnetButton = componentNamed<Image>(root, "magnetButton");
    hub.superButton = componentNamed<Image>(root, "superButton");
    hub.magnetUnlocked = art.sprite("hub/extra_magnet.svg");
    hub.superUnlocked = art.sprite("hub/extra_super.svg");

    hub.buypanel1 = refTo(root, "buypanel1");
    hub.buySentence1 = refTo(root, "buySentence1");
    hub.sorrySentence1 = refTo(root, "sorrySentence1");
    hub.buyText = componentNamed<Text>(root, "buyText");
    hub.buypanel2 = refTo(root, "buypanel2");
    hub.buySentence2 = refTo(root, "buySentence2");
    hub.sorrySentence2 = refTo(root, "sorrySentence2");
    hub.sorrySentence400 = refTo(root, "sorrySentence400");
    hub.sorrySentence600 = refTo(root, "sorrySentence600");
    hub.buyText2 = componentNamed<Text>(root, "buyText2");
    hub.extraPanel = refTo(root, "extraPanel");
    hub.extrabuySentence = refTo(root, "extrabuySentence");
    hub.extrasorrySentence = refTo(root, "extrasorrySentence");
    hub.buyTextExtra = componentNamed<Text>(root, "buyTextExtra");
    // The extras' price is the one the purchase charges.
    if (platform::ui::Text* price = hub.buyTextExtra.get()) price->setText(std::to_string(repeatingBGStart::extraPrice));
}

// A strip the player drags: the scroll view over `strip`, moving `items`, led
// by the scroll bar `bar`; the selector sits on the items.
template <class Selector>
Selector* makeStrip(GameObject& root, std::string_view strip, std::string_view items, std::string_view bar) {
    // All three lookups run before the check, so one start logs every missing name instead of just
    // the first. Nothing is added until all are found, which avoids a half-built strip.
    GameObject* view = required(root, strip);
    GameObject* content = required(root, items);
    GameObject* barObject = required(root, bar);
    if (view == nullptr || content == nullptr || barObject == nullptr) return nullptr;
    auto& scroll = view->addComponent<platform::ui::ScrollView>();
    // The scroll view goes on the outer object and moves the inner one, while the selector is
    // added to the inner one. Both are given the same bar: the view gets its Scrollbar component,
    // the selector the object itself.
    scroll.content = content->getComponent<platform::ui::RectTransform>();
    scroll.horizontalScrollbar = barObject->getComponent<platform::ui::Scrollbar>();
    auto& selector = content->addComponent<Selector>();
    selector.scrollbar = barObject->ref();
    return &selector;
}

// The listeners outlive this function, so each captures the reference by value. Capturing `hub`
// itself would leave them with a dangling reference once the component is gone.
void bindControls(GameObject& root, repeatingBGStart& hub) {
    const platform::Ref<repeatingBGStart> ref(hub);
    // One start control for every world: only the selected world's handler
    // acts. A handler may load the run at once, so the hub is looked up again
    // before each.
    if (platform::ui::Button* start = componentNamed<platform::ui::Button>(root, "startButton"))
        start->onClick.addListener([ref] {
            // Each click walks this list in order. With the cave selected, the forest and beach
            // calls do nothing, the cave call acts, and the last two are skipped if the hub is
            // gone by then.
            for (void (repeatingBGStart::*handler)() :
                 {&repeatingBGStart::goToForst, &repeatingBGStart::goToBeach, &repeatingBGStart::goToCave,
                  &repeatingBGStart::goToPharaoh, &repeatingBGStart::goToIce})
                if (repeatingBGStart* h = ref.get()) (h->*handler)();
        });
    // The runners' offer: only the chosen runner's opener acts, at its price.
    if (platform::ui::Button* offer = componentNamed<platform::ui::Button>(root, "runnerOfferButton"))
        offer->onClick.addListener([ref] {
            // Pairs an opener with an index into the runner table. The two numberings differ:
            // panel 3 belongs to runner 1, panel 4 to runner 2 and panel 5 to runner 3.
            struct Offer {
                void (repeatingBGStart::*open)(int);
                std::size_t runner;
            };
            // One click calls showBuyPanel3 with the price of runner 1, then the other two with
            // theirs. Prices are read from the table at the click, so no copy of them is kept
            // here.
            const Offer offers[] = {{&repeatingBGStart::showBuyPanel3, 1},
                                    {&repeatingBGStart::showBuyPanel4, 2},
                                    {&repeatingBGStart::showBuyPanel5, 3}};
            for (const Offer& o : offers)
                if (repeatingBGStart* h = ref.get()) (h->*o.open)(progress::runners[o.runner].price);
        });
}

// The shop's panel in its place on the hub, driven by the hub's shop.
void buildShop(platform::Scene& scene, GameObject& root, repeatingBGStart& hub) {
    // Without its place on the screen the shop gets no panel, and the hub's shop fields are not
    // pointed at anything by this step.
    GameObject* place = required(root, "shopPlace");
    if (place == nullptr) return;
    pointShopFields(hub, buildShopPanel(scene, *place, game::hub::ShopScene::hub, run_scene::gameOperations()));
}

}  // namespace

void buildHubScene(platform::Scene& scene) {
    run_scene::RunArt art(scene.engine());
    GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<platform::render::Camera>().setBackgroundColor(hubSky);
    // The hub's music is the audio source on the component's own object.
    camera.addComponent<platform::audio::AudioSource>(art.clip("music_main"), true, true);

    // Before the screen: its buttons bind to the component as they are built.
    // Its set-up runs when this builder returns, with every reference filled.
    auto& hub = camera.addComponent<repeatingBGStart>();
    hub.clickSound = art.source(camera, "clickSound", "click");

    GameObject& canvas = scene.createObject("hubCanvas");
    canvas.addComponent<platform::ui::Canvas>();
    // The console's `call` reaches the operations the hub's controls use.
    canvas.addComponent<sf::SceneOperations>(run_scene::gameOperations());
    GameObject* root = buildScreen(scene, canvas);
    // Without a screen, the scene keeps the camera, the music and the component, but none of the
    // steps below run, so the component's references to screen objects stay unset.
    if (root == nullptr) return;
    fillReferences(hub, *root, art);
    buildShop(scene, *root, hub);
    bindControls(*root, hub);
    // The world selector needs nothing beyond its scroll bar, so the result is dropped. The runner
    // selector below also needs its three lock images, which are skipped if its strip could not be
    // made.
    makeStrip<game::hub::swipeMenu>(*root, "worldStrip", "worldItems", "worldScrollbar");
    if (auto* runners = makeStrip<game::hub::swipe_menu>(*root, "runnerStrip", "runnerItems", "runnerScrollbar")) {
        runners->theLockImage1 = refTo(*root, "theLockImage1");
        runners->theLockImage2 = refTo(*root, "theLockImage2");
        runners->theLockImage3 = refTo(*root, "theLockImage3");
    }
}

}  // namespace scenes
