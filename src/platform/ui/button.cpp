/*
 * Counts a press and runs its handlers only when the button is interactable, active and enabled.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

namespace platform::ui {

bool Button::press() {
    if (!interactable() || !isActiveAndEnabled()) return false;
    ++clickCount_;
    onClick.invoke();
    return true;
}

void Button::describe(nlohmann::json& out) const { out["button"] = {{"interactable", interactable()}}; }

}  // namespace platform::ui
