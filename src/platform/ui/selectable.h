#pragma once
// The base of every widget the pointer works: buttons, sliders, scroll bars,
// dropdowns, input fields, scroll views. The UI system (ui_system.h) finds the
// widget under a press and calls the hooks below; a widget that is not
// interactable still catches the press but does nothing with it.
//
// While pressed or not interactable the widget tints its target graphic
// (colors.pressed, colors.disabled), as buttons of the game darken when touched.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/screen_geometry.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class UiSystem;
struct UiPainter;

struct ColorBlock {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool isPressed() const { return pressed_; }

    // Gives this widget the input focus (a dropdown after its list is filled, an
    // input field for typing). Refused while it is hidden.
    void select();
    bool isFocused() const;

    // --- hooks of the UI system; positions on the reference screen ---
    virtual void pointerDown(render::ScreenPoint) {}
    virtual void pointerUp(render::ScreenPoint) {}
    // Released over the widget it was pressed on, without a drag in between.
    virtual void click() {}
    // Widgets that follow the pointer while it is held (sliders, scroll bars, strips).
    virtual bool wantsDrag() const { return false; }
    // Follows from the press itself, without waiting for the drag threshold (a slider's knob).
    virtual bool dragsAtOnce() const { return false; }
    virtual void beginDrag(render::ScreenPoint) {}
    virtual void drag(render::ScreenPoint) {}
    virtual void endDrag(render::ScreenPoint) {}
    virtual void focusChanged(bool /*focused*/) {}
    // Drawn over every canvas while the widget is focused (a caret, an open list).
    virtual void drawOverlay(UiPainter&) {}

    void update() override;
    void onDisable() override;

protected:
    UiSystem* uiSystem() const;

private:
    friend class UiSystem;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace platform::ui
