#pragma once
// A button: a release over the button it was pressed on runs the operations
// bound to onClick (in the order they were bound). Each takes no argument, or
// one bound with it. A button that is not interactable, or hidden, does nothing.
// The run's jump control is a button over the whole screen.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Runs onClick as a click would; false (nothing run) when not interactable or hidden.
    bool press();

    void click() override { press(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Button"; }

    // Clicks so far (the console and tests read it).
    std::uint64_t clickCount() const { return clickCount_; }

private:
    std::uint64_t clickCount_ = 0;
};

}  // namespace platform::ui
