/*
 * Filters the creation form as it is typed, checks it on the press, and runs the creation as three
 * tasks in a row: name check, account creation, download of the new record. Each task starts the
 * next only on success, and they share one flag, raised by the press and lowered where the chain
 * stops short. The tasks take no arguments and read the fields again at each stage, so the fields
 * must keep their text until the last one. While the creation is under way, the panel closes and
 * the device's store is set up.
 */
#include "online/load_json_users.h"

#include <nlohmann/json.hpp>

#include "online/account_calls.h"
#include "online/scene_objects.h"
#include "online/server_link.h"
#include "online/sign_in.h"
#include "online/write_back.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "protocol/account_rules.h"
#include "protocol/utf8.h"

namespace game::online {
namespace {

namespace key = progress::key;
using objects::show;
using objects::textOf;

// The message line's colour once the server reports the name as taken.
constexpr platform::Color takenRed = platform::Color::fromBytes(0xc8, 0x2a, 0x1a);
// What an account is given when it is made; the record brings the same.
constexpr int newAccountDiamonds = 20;

// HTTP statuses of a refused creation (docs/PROTOCOL.md).
constexpr long nameTaken = 409;
constexpr long rulesRefused = 400;
constexpr long formTooLarge = 413;

// Counts UTF-16 units, so a character outside the basic plane, such as U+1F600, counts as two.
std::size_t lengthOf(const std::string& text) { return protocol::utf8::utf16Length(text); }

// One run of a live filter: the field takes the filtered text, which is itself
// a change, so the filter runs again until the text stops changing.
void applyFilterRun(const platform::Ref<platform::ui::InputField>& field, std::string filtered) {
    platform::ui::InputField* f = field.get();
    if (f != nullptr && filtered != f->text()) f->setText(std::move(filtered));
}

}  // namespace

void LoadJSONUsers::start() {
    showErrorCreated();
    // Each listener holds a reference to this component and tests it, so a change that comes after
    // the component is gone is ignored.
    if (platform::ui::InputField* pass = userpassTxt.get())
        pass->onValueChanged.addListener([self = platform::Ref<LoadJSONUsers>(*this)] {
            if (LoadJSONUsers* s = self.get()) s->RemoveSpaces1();
        });
    if (platform::ui::InputField* repeat = userpass2Txt.get())
        repeat->onValueChanged.addListener([self = platform::Ref<LoadJSONUsers>(*this)] {
            if (LoadJSONUsers* s = self.get()) s->RemoveSpaces2();
        });
    if (platform::ui::InputField* name = usernameTxt.get())
        name->onValueChanged.addListener([self = platform::Ref<LoadJSONUsers>(*this)] {
            if (LoadJSONUsers* s = self.get()) s->replaceSpecialCHaracters();
        });
    for (const Field* field : {&usernameTxt, &userpassTxt, &userpass2Txt}) objects::setText(*field, "");
    if (platform::ui::Text* line = errorTxt.get()) line->setText("");
}

void LoadJSONUsers::replaceSpecialCHaracters() {
    protocol::NameFilterRun run = protocol::filterNameOnce(textOf(usernameTxt));
    if (run.numberAtFirst) platform::log::info("number at first");
    applyFilterRun(usernameTxt, std::move(run.text));
}

void LoadJSONUsers::RemoveSpaces1() { applyFilterRun(userpassTxt, protocol::filterPasswordOnce(textOf(userpassTxt))); }

void LoadJSONUsers::RemoveSpaces2() { applyFilterRun(userpass2Txt, protocol::filterRepeatOnce(textOf(userpass2Txt))); }

// Checks from the name to the repeat and stops at the first problem: a short name with a short
// password gets the name's message only.
void LoadJSONUsers::GetJsonData() {
    if (busy_) {
        platform::log::info("account creation: already under way; the press is ignored");
        return;
    }
    const std::string name = textOf(usernameTxt);
    const std::string pass = textOf(userpassTxt);
    const std::string repeat = textOf(userpass2Txt);
    if (name.empty()) {
        showErrorComplete();
    } else if (lengthOf(name) < protocol::minimumNameLength) {
        showErrorNotLess2();
    } else if (lengthOf(pass) < protocol::minimumPasswordLength) {
        showErrorNotLess();
    } else if (!pass.empty() && !repeat.empty() && pass != repeat) {
        showErrorMatch();
    } else if (!pass.empty() && !repeat.empty()) {
        showErrorCreated();
        busy_ = true;
        startTask(RequestWebService2());
    } else {
        // Reached with an empty repeat: when the name and password are long enough, the comparison
        // above is passed over, as it needs both filled, and the form counts as incomplete.
        showErrorComplete();
    }
}

// Each task of the chain asks for the link anew and must stop on null; the flag is already lowered
// and the message shown by then.
ServerLink* LoadJSONUsers::linkForChain() {
    ServerLink* link = engine().service<ServerLink>();
    if (link == nullptr) {
        platform::log::warning("account creation: no game server link in this session");
        busy_ = false;
        showErrorConnection();
    }
    return link;
}

void LoadJSONUsers::showNameTaken() {
    if (platform::ui::Text* line = errorTxt.get()) line->setColor(takenRed);
    showErrorTaken();
}

platform::Task LoadJSONUsers::RequestWebService2() {
    ServerLink* link = linkForChain();
    if (link == nullptr) co_return;
    NameCheckOutcome outcome = NameCheckOutcome::notDone;
    co_await checkName(*link, textOf(usernameTxt), outcome);
    switch (outcome) {
        case NameCheckOutcome::offline:
        case NameCheckOutcome::networkFailure:
        case NameCheckOutcome::httpFailure:
            busy_ = false;
            showErrorConnection();
            co_return;
        case NameCheckOutcome::notDone: busy_ = false; co_return;
        case NameCheckOutcome::taken:
            busy_ = false;
            showNameTaken();
            co_return;
        case NameCheckOutcome::free: break;
    }
    // The creation leaves first; the device is set up for the new account meanwhile.
    addnewuserTotheFile();
    platform::PrefsStore& store = link->store();
    store.setString(key::userNamePref, textOf(usernameTxt));
    // With this flag at 1, the main page's backToMain puts the stored name in the sign-in field.
    store.setInt(key::firstTimeOpen, 1);
    // Closing the panel only hides it: the fields keep their text, which the later tasks and a
    // reopened panel need.
    show(createUser, false);
    objects::setText(usernameselectTxt, store.getString(key::userNamePref));
    objects::setText(passwordselectTxt, textOf(userpassTxt));
    store.setInt(progress::keyOf(progress::Quantity::diamonds, progress::Namespace::account), newAccountDiamonds);
}

void LoadJSONUsers::addnewuserTotheFile() { startTask(sendTextTonewuserFile()); }

platform::Task LoadJSONUsers::sendTextTonewuserFile() {
    ServerLink* link = linkForChain();
    if (link == nullptr) co_return;
    const platform::ui::Dropdown* countries = countryDropDown.get();
    // Without a country list the creation goes out with an empty country rather than stopping.
    const std::string country = countries != nullptr ? countries->shownText() : std::string();
    bool created = false;
    // Stays 0 if the call reports no HTTP status, and creationRefused then shows the connection
    // message.
    long status = 0;
    co_await createAccount(*link, textOf(usernameTxt), country, textOf(userpassTxt), created, &status);
    if (!created) {
        creationRefused(status);
        co_return;
    }
    GetJsonData2();
}

// Maps the status to a message: 409 shows the name as taken, 400 and 413 use the message of an
// incomplete form, and the rest, such as 500 or 0, shows the connection message. The name check
// does not rule out 409, since another device can take the name between the two calls.
void LoadJSONUsers::creationRefused(long status) {
    busy_ = false;
    // Nothing typed is lost: the panel comes back with its fields as they were.
    show(createUser, true);
    if (status == nameTaken) {
        showNameTaken();
    } else if (status == rulesRefused || status == formTooLarge) {
        showErrorComplete();
    } else {
        showErrorConnection();
    }
}

void LoadJSONUsers::GetJsonData2() { startTask(RequestWebService3()); }

platform::Task LoadJSONUsers::RequestWebService3() {
    ServerLink* link = linkForChain();
    if (link == nullptr) co_return;
    SignInResult result;
    co_await openCreatedAccount(*link, textOf(usernameTxt), result);
    // Lowered for each outcome first; only applied raises it again below.
    busy_ = false;
    switch (result.outcome) {
        case SignInOutcome::networkFailure:
        case SignInOutcome::httpFailure:
        case SignInOutcome::applyFailed: showErrorConnection(); break;
        case SignInOutcome::notDone:
        case SignInOutcome::noAccount: break;
        case SignInOutcome::applied:
            // The transfer's write-back could not leave: the record is kept
            // as unsent and goes with the next download.
            if (result.writeBackOffline) showErrorConnection();
            busy_ = true;  // on the way to the hub: no second chain
            // The scene is loaded even when the write-back could not leave, since the record is
            // already applied on the device.
            scenes().load("start");
            break;
    }
}

void LoadJSONUsers::GetJsonDatawrite() { startTask(RequestWebServicewrite()); }

platform::Task LoadJSONUsers::RequestWebServicewrite() {
    ServerLink* link = engine().service<ServerLink>();
    // This entry stands outside the chain: it neither tests nor changes the busy flag, so it asks
    // for the service directly instead of through linkForChain, which would lower the flag.
    if (link == nullptr || !passesReachabilityTest(*link)) {
        showErrorConnection();
        co_return;
    }
    co_await writeBack(*link, protocol::WriteBackOrder::signInAndUnlock);
}

void LoadJSONUsers::showtheselect() {
    show(createUser, false);
    show(chooseMode, false);
    show(selectUser, true);
}

void LoadJSONUsers::showOnly(const Object& message) {
    // The message is found by address, not by value, so callers must pass the member itself; a
    // copy would match none and hide all six.
    for (const Object* each : {&errorComplete, &errorNotLess2, &errorNotLess, &errorMatch, &errorTaken, &errorConnection})
        show(*each, each == &message);
}

void LoadJSONUsers::showErrorComplete() { showOnly(errorComplete); }
void LoadJSONUsers::showErrorNotLess2() { showOnly(errorNotLess2); }
void LoadJSONUsers::showErrorNotLess() { showOnly(errorNotLess); }
void LoadJSONUsers::showErrorMatch() { showOnly(errorMatch); }
void LoadJSONUsers::showErrorTaken() { showOnly(errorTaken); }
void LoadJSONUsers::showErrorConnection() { showOnly(errorConnection); }
// A temporary has an address that none of the six shares, so each of them is hidden.
void LoadJSONUsers::showErrorCreated() { showOnly(Object()); }

void LoadJSONUsers::describe(nlohmann::json& out) const { out["busy"] = busy_; }

}  // namespace game::online
