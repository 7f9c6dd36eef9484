/*
 * Carries one sign-in from the button press to the hub scene. The press reads the two fields and
 * starts a task, which hands them to the server call and turns its outcome into a message, silence
 * or the scene change. A flag raised before the task starts holds off further presses until the
 * outcome is in. The write-back has its own entry and touches neither that flag nor the messages.
 */
#include "online/load_json.h"

#include <nlohmann/json.hpp>

#include "online/scene_objects.h"
#include "online/server_link.h"
#include "online/sign_in.h"
#include "online/write_back.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"

namespace game::online {

void LoadJSON::start() {
    objects::show(errorWrong, false);
    objects::show(errorConnection, false);
}

void LoadJSON::RemoveSpaces() {
    platform::ui::InputField* field = userpassTxt.get();
    if (field == nullptr) return;
    std::string text = field->text();
    std::erase(text, ' ');
    // Setting the text is itself a change that runs this filter again. The comparison ends it: "a
    // b" becomes "ab", and the second run finds nothing to drop.
    if (text != field->text()) field->setText(std::move(text));
}

void LoadJSON::GetJsonData() {
    // Every press attaches the filter again in the game of old; once is the same.
    if (!removingSpaces_) {
        if (platform::ui::InputField* field = userpassTxt.get()) {
            // The listener tests its reference, so an edit made after this component is gone does
            // nothing.
            field->onValueChanged.addListener([self = platform::Ref<LoadJSON>(*this)] {
                if (LoadJSON* s = self.get()) s->RemoveSpaces();
            });
            removingSpaces_ = true;
        }
    }
    if (busy_) {
        platform::log::info("sign-in: already under way; the press is ignored");
        return;
    }
    std::string password = objects::textOf(userpassTxt);
    if (password.empty()) {
        showErrorWrong();
        return;
    }
    busy_ = true;
    startTask(RequestWebService2(objects::textOf(usernameTxt), std::move(password)));
}

// Both strings come by value because the task keeps using them after the press has returned.
platform::Task LoadJSON::RequestWebService2(std::string name, std::string password) {
    ServerLink* link = engine().service<ServerLink>();
    if (link == nullptr) {
        platform::log::warning("sign-in: no game server link in this session");
        busy_ = false;
        showErrorConnection();
        co_return;
    }
    SignInResult result;
    co_await signIn(*link, std::move(name), std::move(password), result);
    // Lowered before the outcome is shown, so that each failure leaves the button ready for
    // another try.
    busy_ = false;
    switch (result.outcome) {
        case SignInOutcome::networkFailure:
        case SignInOutcome::httpFailure:
        case SignInOutcome::applyFailed: showErrorConnection(); break;
        case SignInOutcome::noAccount: showErrorWrong(); break;
        case SignInOutcome::notDone: break;
        case SignInOutcome::applied:
            busy_ = true;  // on the way to the hub: no second sign-in
            scenes().load("start");
            break;
    }
}

void LoadJSON::GetJsonDatawrite() { startTask(RequestWebServicewrite()); }

platform::Task LoadJSON::RequestWebServicewrite() {
    ServerLink* link = engine().service<ServerLink>();
    if (link == nullptr) co_return;
    co_await writeBack(*link, protocol::WriteBackOrder::signInAndUnlock);
}

void LoadJSON::showErrorWrong() {
    objects::show(errorWrong, true);
    objects::show(errorConnection, false);
}

void LoadJSON::showErrorConnection() {
    objects::show(errorWrong, false);
    objects::show(errorConnection, true);
}

void LoadJSON::describe(nlohmann::json& out) const { out["busy"] = busy_; }

}  // namespace game::online
