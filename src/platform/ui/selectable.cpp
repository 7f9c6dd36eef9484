/*
 * Gives widgets their shared focus handling and state tint. The UI system holds the focus, so it
 * is looked up through the engine on each call, and without one focus requests do nothing.
 */
#include "platform/ui/selectable.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

UiSystem* Selectable::uiSystem() const { return engine().findModule<UiSystem>(); }

void Selectable::select() {
    if (!isActiveAndEnabled()) return;
    if (UiSystem* ui = uiSystem()) ui->setFocus(this);
}

bool Selectable::isFocused() const {
    const UiSystem* ui = uiSystem();
    return ui != nullptr && ui->focused() == this;
}

void Selectable::update() {
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr) return;
    // Disabled is tested first, so it wins over a press still being held.
    if (!interactable_) {
        graphic->setTint(colors.disabled);
    } else if (pressed_) {
        graphic->setTint(colors.pressed);
    } else {
        graphic->setTint(colors.normal);
    }
}

void Selectable::onDisable() {
    // Cleared here so the widget does not come back pressed when enabled again; focus is given up
    // only if this widget holds it.
    pressed_ = false;
    if (UiSystem* ui = uiSystem(); ui != nullptr && ui->focused() == this) ui->setFocus(nullptr);
}

}  // namespace platform::ui
