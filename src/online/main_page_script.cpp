/*
 * Runs the main page: it opens and closes the panels, keeps the score labels current, and takes
 * the player to the hub as a guest or as a signed-in account. The stored flag alreadyLogged
 * decides the way taken. A guest goes straight to the hub; an account first passes a news request
 * and then a record refresh, each a task that starts the next step or stops on the page. The
 * methods share the store, which must exist, and the server link, which may be missing. Buttons
 * for links, sharing, music and suggestions stand apart from that path.
 */
#include "online/main_page_script.h"

#include <nlohmann/json.hpp>

#include "online/countries.h"
#include "online/public_calls.h"
#include "online/refresh.h"
#include "online/scene_objects.h"
#include "online/server_link.h"
#include "online/session.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/device/device.h"
#include "platform/render/sprite_library.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text_table.h"
#include "progress/first_start_up.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "protocol/name_tokens.h"
#include "protocol/utf8.h"

namespace game::online {
namespace {

namespace key = progress::key;
using objects::show;

constexpr std::string_view hubScene = "start";
// What the desktop's share says once the text is on the clipboard.
constexpr std::string_view shareCopiedText = "main.shareCopied";

// The store is required: the page cannot work without it, so this throws instead of returning
// null.
platform::PrefsStore& storeOf(const platform::Component& component) {
    platform::PrefsStore* store = component.engine().service<platform::PrefsStore>();
    if (store == nullptr) throw std::runtime_error("main page: the engine has no progress store");
    return *store;
}

// The page's server calls need the session's link; without one (a rig with no
// network) they behave as a device without a connection.
ServerLink* linkOf(const platform::Component& component) {
    ServerLink* link = component.engine().service<ServerLink>();
    if (link == nullptr) platform::log::warning("main page: no game server link in this session");
    return link;
}

// Decodes first, so a white space made of several bytes is judged as one character. An empty text
// gives true.
bool onlyWhiteSpace(const std::string& text) {
    for (char32_t c : protocol::utf8::decode(text))
        if (!protocol::utf8::isWhiteSpace(c)) return false;
    return true;
}

}  // namespace

void mainPageScript::start() {
    platform::PrefsStore& store = storeOf(*this);
    fillCountries();
    for (const Object* panel : {&highScoreBoard, &chooseMode, &createUser, &selectUser, &newPnael, &shopPanel})
        show(*panel, false);
    clearFieldss();
    // Before any other component of the page reads "asGuest".
    progress::runFirstStartUp(store);
    show(errorText1, false);
    show(errorText2, false);
    const bool signedIn = store.getInt(key::alreadyLogged) == 1;
    // A signed-in account wins over a guest mark left in the store.
    if (signedIn) store.setInt(key::asGuest, 0);
    show(logoutbutton, signedIn);
}

void mainPageScript::update() {
    const platform::PrefsStore& store = storeOf(*this);
    storedScore = progress::readLive(store, progress::Quantity::points);
    stroedJewel = progress::readLive(store, progress::Quantity::diamonds);
    if (platform::ui::Text* points = ScoreText2.get()) points->setText(std::to_string(storedScore));
    if (platform::ui::Text* diamonds = diamondText.get()) diamonds->setText(std::to_string(stroedJewel));
}

void mainPageScript::click() { objects::play(clickSound); }

void mainPageScript::backToMain() {
    click();
    platform::PrefsStore& store = storeOf(*this);
    // A signed-in player is not shown the mode panel: the news and the record refresh come first,
    // and the hub loads only once the refresh is applied.
    if (store.getInt(key::alreadyLogged) == 1) {
        GetJsonDatalogged();
        return;
    }
    // LoadJSONUsers sets this flag once a new name is found free, so the name entered there is
    // offered in the sign-in field.
    if (store.getInt(key::firstTimeOpen) == 1) {
        newName = protocol::shownName(store.getString(key::userNamePref));
        objects::setText(usernameselectTxt, newName);
    }
    show(chooseMode, true);
    clearFieldss();
}

void mainPageScript::gotomain() {
    // Stored before the load, so the next scene finds the guest mark already set.
    storeOf(*this).setInt(key::asGuest, 1);
    scenes().load(hubScene);
}

void mainPageScript::createNewUser() {
    for (const Field* field : {&usernameTxt, &userpassTxt, &userpass2Txt}) objects::setText(*field, "");
    if (platform::ui::Text* line = errorTxt.get()) line->setText("");
    show(createUser, true);
    show(selectUser, false);
    clearFieldss();
}

// Leaves the mode panel for the creation panel. Unlike createNewUser, it keeps the typed text and
// the messages as they are.
void mainPageScript::goToChooseMode() {
    show(chooseMode, false);
    show(createUser, true);
}

void mainPageScript::cancel() {
    click();
    // highScoreBoard and loggedOut are not in this list; each has its own toggle method.
    for (const Object* panel :
         {&chooseMode, &createUser, &selectUser, &logginOutPanel, &newPnael, &shopPanel, &suggestionPanel})
        show(*panel, false);
    clearFieldss();
}

// Hides messages only, in spite of the name; the text in the fields stays.
void mainPageScript::clearFieldss() {
    for (const Object* message : {&errorWrong, &errorConnectionSelect, &errorTaken, &errorMatch, &errorComplete,
                                  &errorConnectionCreate})
        show(*message, false);
}

void mainPageScript::showHighScores() {
    click();
    show(highScoreBoard, !objects::isShown(highScoreBoard));
}

void mainPageScript::logout() {
    click();
    platform::PrefsStore& store = storeOf(*this);
    // Without a signed-in account there is no session to end, so a second press changes nothing.
    if (store.getInt(key::alreadyLogged) != 1) return;
    store.setInt(key::alreadyLogged, 0);
    endSession(store);
    show(rankno, false);
    show(ranknotitle, false);
    show(loggedOut, true);
}

void mainPageScript::showlogoutpanel() {
    click();
    show(loggedOut, !objects::isShown(loggedOut));
}

void mainPageScript::loggedout() {
    click();
    show(loggedOut, false);
}

// The shared part of both log-outs: the session ends and the player becomes a guest, without a
// test whether an account was signed in. The callers differ in what follows, the hub or the same
// page.
void mainPageScript::logOutHere() {
    click();
    platform::PrefsStore& store = storeOf(*this);
    store.setInt(key::alreadyLogged, 0);
    endSession(store);
    for (const Object* object : {&rankno, &ranknotitle, &loggedOut, &logoutbutton}) show(*object, false);
    store.setInt(key::asGuest, 1);
}

void mainPageScript::logingout() {
    logOutHere();
    scenes().load(hubScene);
}

void mainPageScript::logingout2() {
    logOutHere();
    // The chain that stopped here left its panel up; the player is a guest now.
    show(logginOutPanel, false);
}

void mainPageScript::GetJsonData() { startTask(RequestWebService2()); }
void mainPageScript::GetJsonDatalogged() { startTask(RequestWebService2logged()); }
void mainPageScript::GetJsonData3() { startTask(RequestWebService3()); }

namespace {

// What a news reply amounts to for the page.
enum class News { networkFailure, httpFailure, notDone, empty, none, announced, unreadable };

// Reduces the reply to the one case the two news tasks switch on. The order counts: the transport
// result is read first, then the empty body, and the parsed outcome last, so a reply with data and
// the body "" is empty whatever the parser made of it.
News newsOf(const NewsReply& reply) {
    switch (reply.kind) {
        case ReplyKind::networkFailure: return News::networkFailure;
        case ReplyKind::httpFailure: return News::httpFailure;
        case ReplyKind::notDone:
        case ReplyKind::noData: return News::notDone;
        case ReplyKind::data: break;
    }
    if (reply.response.body.empty()) return News::empty;
    switch (reply.news.outcome) {
        case protocol::NewsRead::Outcome::news: return News::announced;
        case protocol::NewsRead::Outcome::noNews: return News::none;
        case protocol::NewsRead::Outcome::failed: break;
    }
    return News::unreadable;  // no "-" in it: nothing is stored or shown
}

}  // namespace

// Empties the stored line. With hidePanel false the news panel stays as it stood, open or closed.
void mainPageScript::forgetNews(bool hidePanel) {
    storeOf(*this).setString(key::MyNews, "");
    if (hidePanel) show(newPnael, false);
}

void mainPageScript::announce(const std::string& line) {
    storeOf(*this).setString(key::MyNews, line);
    show(newPnael, true);
}

platform::Task mainPageScript::RequestWebService2() {
    ServerLink* link = linkOf(*this);
    if (link == nullptr) co_return;
    NewsReply reply;
    co_await fetchNews(*link, platform::device::appInfo().version, reply);
    // A failure or an empty reply clears the stored news and the panel, a plain "no news" clears
    // only the store, and a reply that is not done or not readable leaves both as they were.
    switch (newsOf(reply)) {
        case News::networkFailure:
        case News::httpFailure:
        case News::empty: forgetNews(true); break;
        case News::none: forgetNews(false); break;
        case News::announced: announce(reply.news.line); break;
        case News::notDone:
        case News::unreadable: break;
    }
}

// The signed-in player's way to the hub. It goes on to the record refresh when there is no news or
// the news could not be fetched over the network; an HTTP failure or an announcement ends it here.
platform::Task mainPageScript::RequestWebService2logged() {
    ServerLink* link = linkOf(*this);
    if (link == nullptr || !passesReachabilityTest(*link)) {
        show(logginOutPanel, true);
        co_return;
    }
    NewsReply reply;
    co_await fetchNews(*link, platform::device::appInfo().version, reply);
    switch (newsOf(reply)) {
        case News::networkFailure:
            // No news to be had: the record refresh tells whether the server is there.
            forgetNews(true);
            GetJsonData3();
            break;
        case News::httpFailure: forgetNews(true); break;
        case News::empty:
        case News::none:
            forgetNews(false);
            GetJsonData3();
            break;
        case News::announced:
            // The player stays here: the news panel offers the update.
            announce(reply.news.line);
            break;
        case News::notDone:
        case News::unreadable: break;
    }
}

platform::Task mainPageScript::RequestWebService3() {
    ServerLink* link = linkOf(*this);
    if (link == nullptr) {
        show(logginOutPanel, true);
        co_return;
    }
    // The call writes its result here, and only applied leads to the hub. Being offline or a
    // failed request shows logginOutPanel; the other outcomes leave the page as it is.
    RefreshOutcome outcome = RefreshOutcome::notDone;
    co_await refreshRecord(*link, RefreshRequest{RefreshScope::allFields, true}, outcome);
    switch (outcome) {
        case RefreshOutcome::offline:
        case RefreshOutcome::networkFailure:
        case RefreshOutcome::httpFailure: show(logginOutPanel, true); break;
        case RefreshOutcome::applied: scenes().load(hubScene); break;
        case RefreshOutcome::notDone:
        case RefreshOutcome::noData:
        case RefreshOutcome::applyFailed: break;
    }
}

void mainPageScript::stopMusic() {
    click();
    theCameraMusic = gameObject().getComponent<platform::audio::AudioSource>();
    platform::audio::AudioSource* music = theCameraMusic.get();
    platform::GameObject* button = musicButton.get();
    platform::ui::Image* picture = button != nullptr ? button->getComponent<platform::ui::Image>() : nullptr;
    // True means muted: a press that turns false into true mutes the source and shows noMusic, and
    // the next press undoes both. The flag turns even if the source or the button is missing.
    musicINdicator = !musicINdicator;
    if (music != nullptr) music->setMute(musicINdicator);
    if (picture != nullptr) picture->setSprite(musicINdicator ? noMusic : musicOn);
}

void mainPageScript::OnShareClicked() {
    click();
    platform::device::Device* device = engine().service<platform::device::Device>();
    if (device == nullptr) {
        platform::log::warning("main page: no device service to share with");
        return;
    }
    const std::string text = std::string(shareMessage) + "\n\n" + storePageAddress;
    device->share(text, platform::ui::texts(engine()).get(shareCopiedText));
}

// Shared by the four link buttons, so the click, a missing device service and an empty address are
// handled alike.
void mainPageScript::open(const std::string& address) {
    click();
    platform::device::Device* device = engine().service<platform::device::Device>();
    if (device == nullptr) {
        platform::log::warning("main page: no device service to open " + address);
        return;
    }
    if (address.empty()) {
        platform::log::warning("main page: this link has no address in the scene");
        return;
    }
    device->openAddress(address);
}

void mainPageScript::openStore() { open(publisherPageAddress); }
void mainPageScript::openYoutube() { open(videoChannelAddress); }
void mainPageScript::openFacebook() { open(socialPageAddress); }
void mainPageScript::OnClickRateUs() { open(platform::device::rateThisAppAddress()); }

void mainPageScript::showSuggestionPanel() {
    show(suggestionRefused, false);
    show(suggestionPanel, true);
}

void mainPageScript::sendSuggestion() {
    std::string text = objects::textOf(suggestionsTxt);
    if (text.empty() || onlyWhiteSpace(text)) return;
    startTask(sendSuggestionFile(std::move(text)));
}

platform::Task mainPageScript::sendSuggestionFile(std::string text) {
    show(suggestionRefused, false);
    ServerLink* link = linkOf(*this);
    if (link == nullptr) co_return;
    bool sent = false;
    // Stays 0 when no HTTP status came back, so a lost connection does not show the refusal
    // message.
    long status = 0;
    // The qualified name is needed: inside the class the plain one finds the member
    // sendSuggestion, not the free function.
    co_await online::sendSuggestion(*link, std::move(text), sent, &status);
    if (sent) {
        show(suggestionPanel, false);
        co_return;
    }
    // The text stays in the field; a refusal of the server says so on the panel.
    if (status != 0) show(suggestionRefused, true);
}

void mainPageScript::setTheColorsgrey() {
    if (platform::ui::Image* image = itemBackgroudncolor.get()) image->setColor({pressedGrey, pressedGrey, pressedGrey, 1.0f});
}

void mainPageScript::setTheColorswhite() {
    if (platform::ui::Image* image = itemBackgroudncolor.get()) image->setColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void mainPageScript::reset() { resetDevice(storeOf(*this)); }

void mainPageScript::closeAll() { engine().quit(); }

void mainPageScript::fillCountries() {
    // Without a list in the scene there is nothing to fill. The free function needs its namespace
    // here, or this method would be found instead.
    if (platform::ui::Dropdown* list = countriesDropDown.get())
        online::fillCountries(*list, engine().service<platform::render::SpriteLibrary>());
}

void mainPageScript::describe(nlohmann::json& out) const {
    out["musicINdicator"] = musicINdicator;
    out["storedScore"] = storedScore;
    out["stroedJewel"] = stroedJewel;
    out["newName"] = newName;
}

}  // namespace game::online
