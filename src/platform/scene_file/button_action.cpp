#include "platform/scene_file/button_action.h"

#include <nlohmann/json.hpp>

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
    for (const platform::GameObject* p = object.parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void bindTree(platform::GameObject& object) {
    for (ButtonAction* action : object.getComponents<ButtonAction>()) {
        try {
            action->bind();
        } catch (const SettingsError& e) {
            throw SpecError(pathOf(object), "action \"" + action->actionText() + "\": " + e.what());
        }
    }
    for (const platform::Transform* child : object.transform().children()) bindTree(child->gameObject());
}

}  // namespace

void ButtonAction::bind() {
    if (table_ == nullptr) throw SettingsError("no operation table to bind it with");
    bound_ = bindAction(*table_, action_, gameObject().scene(), target_);
    if (listening_) return;
    platform::ui::Button* button = gameObject().getComponent<platform::ui::Button>();
    if (button == nullptr) throw SettingsError("the object has no button");
    button->onClick.addListener([self = platform::Ref<ButtonAction>(*this)] {
        if (const ButtonAction* a = self.get()) a->invoke();
    });
    listening_ = true;
}

bool ButtonAction::invoke() const {
    if (!bound()) {
        platform::log::error("button \"" + gameObject().name() + "\": action \"" + action_.text + "\" is not bound");
        return false;
    }
    return bound_.invoke();
}

void ButtonAction::awake() {
    if (bound() || listening_) return;
    try {
        bind();
    } catch (const SettingsError& e) {
        platform::log::error(pathOf(gameObject()) + ": action \"" + action_.text + "\": " + e.what());
    }
}

void ButtonAction::describe(nlohmann::json& out) const {
    out["action"] = action_.text;
    if (!target_.empty()) out["actionTarget"] = target_;
}

void bindActions(platform::GameObject& root) { bindTree(root); }

}  // namespace platform::scene_file
