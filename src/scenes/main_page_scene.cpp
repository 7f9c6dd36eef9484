/*
 * Builds the main page: a camera carrying the page, account and sign-in components, then a canvas
 * with the objects of three screen files. The objects from all three are gathered into one name
 * lookup, through which the components' fields are filled, so components and files may be built
 * apart but must both exist before the filling starts. Several objects are shared between
 * components, which then work on the same input boxes and error messages. The language list and
 * the shop are added last, on top of what the files supplied.
 */
#include "scenes/main_page_scene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hub/shop.h"
#include "online/exit_code.h"
#include "online/i18n.h"
#include "online/language_dropdown.h"
#include "online/load_json.h"
#include "online/load_json_users.h"
#include "online/main_page_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/scene_file/operation_table.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "protocol/account_rules.h"
#include "scenes/forest_backdrop.h"
#include "scenes/run_scene_art.h"
#include "scenes/run_scene_screens.h"
#include "scenes/shop_panel.h"

namespace scenes {
namespace {

using platform::GameObject;

// The page's links. The store page also goes into the share text.
constexpr std::string_view storePage = "https://play.google.com/store/apps/details?id=com.nutstudio.runner";
constexpr std::string_view publisherPage = "https://play.google.com/store/apps/developer?id=Nut+Studio";
constexpr std::string_view videoChannel = "https://www.youtube.com/@nutstudio";
constexpr std::string_view socialPage = "https://www.facebook.com/nutstudio";

// The turf's top on the page, below the link buttons.
constexpr float grassTop = 900.0f;

// The objects of the page's files by name (names are unique on the page).
class PageObjects {
public:
    // Keeps plain pointers to objects it does not own. It serves while the page is being built;
    // what outlasts the builder is the references it hands out.
    explicit PageObjects(std::vector<GameObject*> roots) : roots_(std::move(roots)) {}

    // Searches the roots in the order they were built. If two files used one name, the object from
    // the earlier file would be returned, so a new name must be unique across all three files.
    GameObject* find(std::string_view name) const {
        for (GameObject* root : roots_)
            if (GameObject* found = below(*root, name)) return found;
        platform::log::error("main page: the screen files have no object \"" + std::string(name) + "\"");
        return nullptr;
    }
    // A miss has been logged by `find`, and the field simply receives an empty reference.
    platform::Ref<GameObject> object(std::string_view name) const {
        GameObject* found = find(name);
        return found != nullptr ? found->ref() : platform::Ref<GameObject>();
    }
    // Tells two failures apart in the log: `find` reports a missing object, and this reports an
    // object that lacks the component. Either way there is one message and the result is an empty
    // reference.
    template <class T>
    platform::Ref<T> part(std::string_view name) const {
        GameObject* found = find(name);
        T* component = found != nullptr ? found->getComponent<T>() : nullptr;
        if (found != nullptr && component == nullptr)
            platform::log::error("main page: the object \"" + std::string(name) + "\" lacks the part the page needs");
        return platform::Ref<T>(component);
    }

private:
    // Checks the object itself before its children, so a root can be found by name as well.
    static GameObject* below(GameObject& object, std::string_view name) {
        if (object.name() == name) return &object;
        for (platform::Transform* child : object.transform().children())
            if (GameObject* found = below(child->gameObject(), name)) return found;
        return nullptr;
    }
    std::vector<GameObject*> roots_;
};

using Field = platform::ui::InputField;
using Text = platform::ui::Text;

void fillPage(game::online::mainPageScript& page, const PageObjects& on, const run_scene::RunArt& art) {
    page.musicButton = on.object("musicButton");
    page.musicOn = art.sprite("hud/button_music_on.svg");
    page.noMusic = art.sprite("hud/button_music_off.svg");
    // Each pair holds a field's address and an object's name, and the assignment writes through
    // that address into the page. The first entry spells out std::pair because the list's type is
    // deduced from it. All fields in one list must therefore have the same type, which is why the
    // input fields have a loop of their own below.
    for (auto [field, name] : {std::pair{&page.chooseMode, "chooseMode"}, {&page.createUser, "createUser"},
                               {&page.selectUser, "selectUser"}, {&page.highScoreBoard, "highScoreBoard"},
                               {&page.newPnael, "newPnael"}, {&page.loggedOut, "loggedOut"},
                               {&page.logoutbutton, "logoutbutton"},
                               {&page.logginOutPanel, "logginOutPanel"}, {&page.suggestionPanel, "suggestionPanel"},
                               {&page.rankno, "rankno"}, {&page.ranknotitle, "ranknotitle"},
                               {&page.errorWrong, "errorWrong"}, {&page.errorConnectionSelect, "errorConnectionSelect"},
                               {&page.errorTaken, "errorTaken"}, {&page.errorMatch, "errorMatch"},
                               {&page.errorComplete, "errorComplete"},
                               {&page.errorConnectionCreate, "errorConnectionCreate"},
                               {&page.errorNotLess, "errorNotLess"}, {&page.errorNotLess2, "errorNotLess2"},
                               {&page.suggestionRefused, "suggestionRefused"}})
        *field = on.object(name);
    for (auto [field, name] : {std::pair{&page.usernameselectTxt, "usernameselectTxt"},
                               {&page.usernameTxt, "usernameTxt"}, {&page.userpassTxt, "userpassTxt"},
                               {&page.userpass2Txt, "userpass2Txt"}, {&page.suggestionsTxt, "suggestionsTxt"}})
        *field = on.part<Field>(name);
    page.errorTxt = on.part<Text>("errorTxt");
    page.ScoreText2 = on.part<Text>("ScoreText2");
    page.diamondText = on.part<Text>("diamondText");
    page.itemBackgroudncolor = on.part<platform::ui::Image>("itemBackgroudncolor");
    page.countriesDropDown = on.part<platform::ui::Dropdown>("countriesDropDown");
    page.storePageAddress = storePage;
    page.publisherPageAddress = publisherPage;
    page.videoChannelAddress = videoChannel;
    page.socialPageAddress = socialPage;
}

// Many of these objects were also given to the page in `fillPage`, so both components act on the
// same ones. Renaming such an object in the screen files means changing its string in both
// functions.
void fillCreation(game::online::LoadJSONUsers& creation, const PageObjects& on) {
    creation.usernameTxt = on.part<Field>("usernameTxt");
    creation.userpassTxt = on.part<Field>("userpassTxt");
    creation.userpass2Txt = on.part<Field>("userpass2Txt");
    creation.errorTxt = on.part<Text>("errorTxt");
    creation.countryDropDown = on.part<platform::ui::Dropdown>("countriesDropDown");
    creation.createUser = on.object("createUser");
    creation.chooseMode = on.object("chooseMode");
    creation.selectUser = on.object("selectUser");
    // The sign-in boxes are handed to account creation too, so this component can reach both
    // forms.
    creation.usernameselectTxt = on.part<Field>("usernameselectTxt");
    creation.passwordselectTxt = on.part<Field>("passwordselectTxt");
    creation.errorComplete = on.object("errorComplete");
    creation.errorNotLess2 = on.object("errorNotLess2");
    creation.errorNotLess = on.object("errorNotLess");
    creation.errorMatch = on.object("errorMatch");
    creation.errorTaken = on.object("errorTaken");
    // The field is called `errorConnection` here and in the sign-in component, but the objects
    // differ: this is the creation form's message, the other the sign-in form's.
    creation.errorConnection = on.object("errorConnectionCreate");
}

// The field names match those in `fillCreation`, but here `usernameTxt` and `userpassTxt` point to
// the boxes named `usernameselectTxt` and `passwordselectTxt`. Copying lines between the two
// functions would tie sign-in to the wrong form.
void fillSignIn(game::online::LoadJSON& signIn, const PageObjects& on) {
    signIn.usernameTxt = on.part<Field>("usernameselectTxt");
    signIn.userpassTxt = on.part<Field>("passwordselectTxt");
    signIn.errorWrong = on.object("errorWrong");
    signIn.errorConnection = on.object("errorConnectionSelect");
}

// Each language in its own words, in the order of the language list.
constexpr std::array<std::string_view, std::tuple_size_v<decltype(game::online::languages)>> languageNames = {
    "English", "العربية", "Deutsch", "Nederlands", "Français",
    "Bahasa Indonesia", "Italiano", "Polski", "Português", "Română", "Español", "Svenska",
    "Türkçe", "Русский",
    "Українська", "فارسی",
    "हिन्दी"};

// The list names each language in its own words; the label beside it says
// "language" in the one chosen. A choice reloads the page.
void bindLanguages(const PageObjects& on) {
    GameObject* object = on.find("languageDropdown");
    auto* list = object != nullptr ? object->getComponent<platform::ui::Dropdown>() : nullptr;
    // With no list there is nothing to choose from, so the chooser component is not added either.
    if (list == nullptr) return;
    // Options are added before the listener is attached, so filling the list cannot trigger a
    // language change. The chooser receives just a position, so the names must keep the order of
    // the language list. The array's size comes from that list: one name too many fails to
    // compile, but one too few leaves a blank option.
    for (std::string_view name : languageNames) list->addOption({std::string(name), nullptr});
    auto& chooser = object->addComponent<game::online::dropdown>();
    chooser.languageDropdown = *list;
    chooser.dropValue = on.part<Text>("dropValue");
    // The choice reloads the page, so the listener holds a checked reference and does nothing if
    // the chooser is gone.
    list->onValueChanged.addListener([c = platform::Ref<game::online::dropdown>(chooser)](int position) {
        if (game::online::dropdown* d = c.get()) d->HandleInputData(position);
    });
}

// The page's shop over its fields, and the shop's panel on top of the page's.
void addShop(platform::Scene& scene, GameObject& canvas, game::online::mainPageScript& page) {
    using game::hub::Shop;
    // The page owns the shop through a pointer that carries its own deleter. The deleter is
    // written here, where the Shop type is known, so the page's module can destroy the shop
    // without knowing that type.
    page.giveShop(game::online::mainPageScript::OwnedShop(
        new Shop(page, game::hub::ShopScene::mainPage,
                 {page.shopPanel, page.buyButton, page.buyButtonRhino, page.buyButtonTime, page.errorText1,
                  page.errorText2, page.clickSound, &page.logginOutPanel}),
        [](Shop* shop) { delete shop; }));
    pointShopFields(page, buildShopPanel(scene, canvas, game::hub::ShopScene::mainPage, run_scene::gameOperations()));
}

}  // namespace

// Needs just a table, so it can run before a page exists. The member pointer at the end lets an
// operation get from the page component to the shop that `addShop` gave it.
void registerMainPageShopOperations(platform::scene_file::OperationTable& table) {
    game::hub::registerShopOperations(table, shopOwnerName(game::hub::ShopScene::mainPage),
                                      game::hub::ShopScene::mainPage, &game::online::mainPageScript::shop);
}

// The components are created first with their fields empty, and filled once the files' objects
// exist, before the builder returns.
void buildMainPage(platform::Scene& scene) {
    run_scene::RunArt art(scene.engine());
    GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<platform::render::Camera>().setBackgroundColor(platform::Color::fromBytes(143, 208, 240));
    // The page's music plays from the start; its switch mutes it for this visit.
    camera.addComponent<platform::audio::AudioSource>(art.clip("music_main"), true, true);
    auto& page = camera.addComponent<game::online::mainPageScript>();
    auto& creation = camera.addComponent<game::online::LoadJSONUsers>();
    auto& signIn = camera.addComponent<game::online::LoadJSON>();
    camera.addComponent<game::online::ExitCode2>();
    page.clickSound = art.source(camera, "clickSound", "click");

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<platform::ui::Canvas>();
    canvas.addComponent<platform::scene_file::SceneOperations>(run_scene::gameOperations());
    buildForestBackdrop(art, canvas, grassTop);
    // The lengths shown on the page come from the same constants as the account rules, so changing
    // a minimum there also changes the text.
    const run_scene::ScreenValues values = {
        {"nameLength", std::to_string(protocol::minimumNameLength)},
        {"passwordLength", std::to_string(protocol::minimumPasswordLength)}};
    // In drawing order: the page and its small panels, the leaderboard, then the
    // account panels, which open over the board (the back key closes them first).
    std::vector<GameObject*> roots;
    // The roots of all files go into one list, so a component can refer to objects from different
    // files. A file that yields no roots adds nothing here, and each lookup of its objects then
    // logs the missing name.
    for (const char* file : {"scenes/main/main_page.json", "scenes/main/leaderboard.json", "scenes/main/accounts.json"})
        for (GameObject* root : run_scene::buildScreenFile(scene, file, canvas, values)) roots.push_back(root);
    // The list is moved from here on, so `roots` must not be used below this line.
    const PageObjects on(std::move(roots));
    fillPage(page, on, art);
    fillCreation(creation, on);
    fillSignIn(signIn, on);
    bindLanguages(on);
    // Comes after the screen files because the shop's panel has to be drawn over the page and its
    // account panels.
    addShop(scene, canvas, page);
}

}  // namespace scenes
