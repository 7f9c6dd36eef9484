#pragma once
// The UI's part of the frame. At the start of every frame (after the input
// module has started the pointer's frame) it hands this frame's presses,
// moves and releases to the widgets: a press goes to the top-most graphic under
// it that catches the pointer, and from there to the nearest widget above that
// graphic; a release over the same widget is a click. A press on nothing at
// all is a tap on the empty screen (Pointer::pressedOnNothing). Typing goes to
// the focused input field. After the world is drawn, draw() paints every
// canvas, then the caret of the focused field and an open dropdown list.
//
// Register it after the input module: Engine::addModule keeps that order. To
// be drawn, add it to the render module as a screen pass:
//   engine.addModule(ui);  renderModule.addScreenPass(ui);
// and hand it the app's SDL events (feedSdlEvent) for typing.

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"
#include "platform/input/pointer.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace platform::ui {

class Selectable;
class Dropdown;
class ScrollView;

// Editing keys of a focused input field (with the keyboard's repeat).
enum class EditKey { backspace, del, left, right, home, end, submit };

class UiSystem : public EngineModule, public render::ScreenPass {
public:
    UiSystem(Engine& engine, input::Pointer& pointer);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    FontLibrary& fonts() { return fonts_; }
    input::Pointer& pointer() { return pointer_; }

    // --- typing ---
    // SDL text input, editing keys and the mouse wheel; true when the event was
    // for the UI (a focused input field, an open list, a scroll view under the pointer).
    bool feedSdlEvent(const SDL_Event& event);
    // As if typed, or pressed, on the keyboard; applied at the start of the next frame.
    void typeText(std::string_view utf8);
    void pressEditKey(EditKey key);
    // Notches of the mouse wheel (positive: away from the player), applied at
    // the start of the next frame to the open list, else to the scroll view
    // under the pointer.
    void turnWheel(float notches);

    // --- focus and the open list ---
    Selectable* focused() const;
    void setFocus(Selectable* widget);
    Dropdown* expanded() const;
    void setExpanded(Dropdown* dropdown);

    // --- what is where ---
    struct Drawn {
        Graphic* graphic = nullptr;
        UiFrame frame;
        // The window of the clipping scroll views above it; the graphic shows only inside it.
        std::optional<render::ScreenRect> clip;
    };
    // Every graphic of the shown canvases, in the order they are drawn; a
    // graphic wholly outside the window of a clipping scroll view is left out.
    std::vector<Drawn> collectGraphics() const;
    struct Hit {
        Graphic* graphic = nullptr;
        Selectable* widget = nullptr;  // the nearest widget above the graphic, if any
    };
    // The top-most graphic catching the pointer at a reference point.
    std::optional<Hit> raycast(render::ScreenPoint point) const;

    // --- the frame ---
    void pollInput(Engine& engine) override;
    // Paints the UI over the world (the render pass calls it before presenting).
    void draw(render::Renderer& renderer);
    void drawScreen(render::Renderer& renderer, Engine&) override { draw(renderer); }

    // A drag starts once the pointer has moved this far (reference pixels) from its press.
    static constexpr float dragThreshold = 10.0f;

private:
    struct Edit {
        bool isText = false;
        std::string text;
        EditKey key = EditKey::submit;
    };

    void pointerDown(render::ScreenPoint at);
    void pointerMove(render::ScreenPoint at);
    void pointerUp(render::ScreenPoint at);
    void applyEdits();
    void applyWheel();
    ScrollView* scrollViewAt(Vec2 position) const;

    Engine& engine_;
    input::Pointer& pointer_;
    FontLibrary fonts_;
    Ref<Selectable> focused_;
    Ref<Dropdown> expanded_;
    Ref<Selectable> pressed_;
    Ref<Selectable> dragTarget_;
    bool pointerHeld_ = false;
    bool pressOnList_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
    render::ScreenPoint pressAt_{};
    std::vector<Edit> edits_;
    float pendingWheel_ = 0.0f;
};

}  // namespace platform::ui
