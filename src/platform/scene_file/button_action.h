#pragma once
// What a button of a screen file calls: its "action" checked against the
// operation table when the file loads, and bound to one component of the scene
// when the screen is built there (operation_table.h has the rule). The dump
// shows the action of every button.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene_file/operation_table.h"

namespace platform::ui {
class Button;
}

namespace platform::scene_file {

class ButtonAction final : public platform::Component {
public:
    // The checked action is shared by every copy of a button of one file.
    ButtonAction(std::shared_ptr<const CheckedAction> action, std::string target, const OperationTable* table)
        : action_(std::move(action)), target_(std::move(target)), table_(table) {}

    // Binds the action to its component and the object's button to the action.
    // Throws SettingsError when the scene gives no single such component.
    void bind();
    // The same with the component found already (several buttons of a screen
    // calling one component look it up once).
    void bind(platform::Component& component);
    const std::string& componentName() const { return action_->component; }
    // Runs the action on every click of `button` (from its creation on; a
    // click before the action is bound is logged and does nothing).
    void listen(platform::ui::Button& button);
    bool bound() const { return component_.get() != nullptr; }
    const std::string& actionText() const { return action_->text; }
    const std::string& target() const { return target_; }
    const OperationTable* table() const { return table_; }
    // Runs the operation as a click does; false when it is not bound or its component is gone.
    bool invoke() const;

    // A copy of a row template is bound as it is created (logged if it cannot be).
    void awake() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "ButtonAction"; }

private:
    std::shared_ptr<const CheckedAction> action_;
    std::string target_;
    const OperationTable* table_ = nullptr;
    platform::Ref<platform::Component> component_;
    bool listening_ = false;
};

// Binds the actions a screen's build made, looking each component up once.
// Throws SpecError with the object's path.
void bindActions(const std::vector<ButtonAction*>& actions);

}  // namespace platform::scene_file
