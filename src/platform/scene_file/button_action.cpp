/*
 * Connects a button's click to an operation on a component of the scene. When a screen is built,
 * bindActions looks up the components of all actions without a target in one call and hands each
 * action its own, while an action still unbound at awake looks up its component itself. Either way
 * the button gets one listener, and a click goes through invoke, which looks at the component
 * again before running the operation. A binding failure is thrown by bindActions but only logged
 * by awake.
 */
#include "platform/scene_file/button_action.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/object_reader.h"
#include "platform/ui/button.h"

namespace platform::scene_file {
namespace {

std::string pathOf(const platform::GameObject& object) {
    std::string path = object.name();
    // Each parent is put in front, so "Label" below "Row" below "Menu" gives "Menu/Row/Label".
    for (const platform::GameObject* p = object.parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

void ButtonAction::bind() {
    if (table_ == nullptr) throw SettingsError("no operation table to bind it with");
    bind(resolveComponent(*table_, action_->component, gameObject().scene(), target_));
}

void ButtonAction::bind(platform::Component& component) {
    // Stored before the listening check, so binding again changes the component without adding a
    // second listener, which would run the operation twice per click.
    component_ = component;
    if (listening_) return;
    platform::ui::Button* button = gameObject().getComponent<platform::ui::Button>();
    if (button == nullptr) throw SettingsError("the object has no button");
    listen(*button);
}

void ButtonAction::listen(platform::ui::Button& button) {
    if (listening_) return;
    // The listener holds a Ref instead of a bare this, so a click that comes after this component
    // is gone does nothing.
    button.onClick.addListener([self = platform::Ref<ButtonAction>(*this)] {
        if (const ButtonAction* a = self.get()) a->invoke();
    });
    listening_ = true;
}

bool ButtonAction::invoke() const {
    if (!bound()) {
        platform::log::error("button \"" + gameObject().name() + "\": action \"" + action_->text + "\" is not bound");
        return false;
    }
    platform::Component* target = component_.get();
    if (target == nullptr || action_->operation == nullptr) {
        platform::log::error("action \"" + action_->text + "\": its component is gone");
        return false;
    }
    action_->operation->run(*target, action_->argument);
    return true;
}

void ButtonAction::awake() {
    if (bound()) return;
    try {
        bind();
    } catch (const SettingsError& e) {
        platform::log::error(pathOf(gameObject()) + ": action \"" + action_->text + "\": " + e.what());
    }
}

void ButtonAction::describe(nlohmann::json& out) const {
    out["action"] = action_->text;
    if (!target_.empty()) out["actionTarget"] = target_;
}

void bindActions(const std::vector<ButtonAction*>& actions) {
    if (actions.empty()) return;
    // The components without a target, found in one pass over the scene.
    std::vector<const std::string*> names;
    // Runs parallel to names: entry i is the index of the first action that wants names[i].
    // Actions wanting A, B, A give names A, B and firstUse 0, 1, so a failed lookup can be
    // reported with an object that needs it.
    std::vector<std::size_t> firstUse;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]->target().empty()) continue;
        bool known = false;
        for (const std::string* n : names) known = known || *n == actions[i]->componentName();
        if (!known) {
            // The pointer reaches into the checked action, which the ButtonAction keeps alive
            // through its shared_ptr.
            names.push_back(&actions[i]->componentName());
            firstUse.push_back(i);
        }
    }
    // The table and the scene come from the first action, so all actions passed in must share
    // both.
    const OperationTable* table = actions.front()->table();
    std::vector<platform::Component*> found;
    std::size_t failed = 0;
    try {
        if (table == nullptr) throw SettingsError("no operation table to bind it with");
        found = resolveComponents(*table, names, actions.front()->gameObject().scene(), failed);
    } catch (const SettingsError& e) {
        // firstUse is empty when every action has a target; a null table then still throws, and
        // the first action is named.
        const ButtonAction& action = *actions[firstUse.empty() ? 0 : firstUse[failed]];
        throw SpecError(pathOf(action.gameObject()), "action \"" + action.actionText() + "\": " + e.what());
    }
    for (ButtonAction* action : actions) {
        try {
            if (!action->target().empty()) {
                // A throw here leaves the actions earlier in the list bound and listening.
                action->bind();
                continue;
            }
            for (std::size_t i = 0; i < names.size(); ++i)
                if (*names[i] == action->componentName()) action->bind(*found[i]);
        } catch (const SettingsError& e) {
            throw SpecError(pathOf(action->gameObject()), "action \"" + action->actionText() + "\": " + e.what());
        }
    }
}

}  // namespace platform::scene_file
