// The console's pointer and widget commands: tap, click, type, select, pointer.
// Pointer commands queue input for the next frame, as a finger would; click,
// type and select act on the widget at once, through the same events a player's
// input raises.

#include "app/console/command_sets.h"

#include "app/console/console_context.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/pointer.h"
#include "platform/render/screen_geometry.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_utf8.h"
#include "platform/ui/ui_system.h"

#include <optional>
#include <string>

namespace app::console {
namespace {

using platform::render::referenceHeight;
using platform::render::screenWidth;
using platform::render::ScreenPoint;

// Pointer positions may fall on the letterbox bars, but not absurdly far off.
constexpr double coordinateLimit = 10'000.0;
// More notches than any list needs to reach its end.
constexpr double wheelLimit = 1'000.0;

// Turns a failed lookup into a CommandError, so callers get a reference and need no null check of
// their own.
platform::GameObject& activeObject(const ConsoleContext& c, const std::string& name) {
    platform::GameObject* object = c.engine.find(name);
    if (object == nullptr) throw CommandError{"no active object named \"" + name + "\""};
    return *object;
}

// Finds the object, then the widget, then checks that it is enabled, with a separate error for
// each step. It does not ask whether the widget is interactable: click learns that from press()
// and type checks it for itself. The word passed as kind is used only in the messages.
template <class Widget>
Widget& widgetOn(const ConsoleContext& c, const std::string& name, const char* kind) {
    platform::GameObject& object = activeObject(c, name);
    Widget* widget = object.getComponent<Widget>();
    if (widget == nullptr) throw CommandError{"\"" + name + "\" has no " + kind};
    if (!widget->enabled()) throw CommandError{"the " + std::string(kind) + " of \"" + name + "\" is disabled"};
    return *widget;
}

nlohmann::json pointAnswer(ScreenPoint at) { return {{"x", at.x}, {"y", at.y}}; }

// Does the press at `at` reach the empty screen or a control covering the whole
// screen (the run's jump control)? Then it is where a tap goes.
bool isTapSpot(const platform::ui::UiSystem& ui, ScreenPoint at, std::string& target) {
    // Nothing under the point means empty screen. The target is cleared so that tap answers null
    // for it instead of a name.
    const auto hit = ui.raycast(at);
    if (!hit) {
        target.clear();
        return true;
    }
    const platform::ui::Selectable* widget = hit->widget;
    // A hit that carries no widget, or a widget other than a button, blocks the spot. The target
    // is left untouched then, which is fine because tap reads it only after a true result.
    if (widget == nullptr || dynamic_cast<const platform::ui::Button*>(widget) == nullptr) return false;
    const platform::render::ScreenRect rect = platform::ui::screenRectOf(widget->gameObject());
    // Whole screen: all of the part clear of the safe-area insets.
    const platform::render::ScreenRect safe = platform::render::currentScreen().safe;
    // The button must contain the safe area; reaching past it is allowed. With a safe area from x
    // 60 to 1860 and y 0 to 1080, a button from x 0 to 1920 over the full height passes, while one
    // starting at x 61 does not.
    const bool fullScreen = rect.x <= safe.x && rect.y <= safe.y && rect.right() >= safe.right() &&
                            rect.bottom() >= safe.bottom();
    if (fullScreen) target = widget->gameObject().name();
    return fullScreen;
}

nlohmann::json tap(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(2, "tap [X Y]");
    // This may be null in an engine without a UI. A tap without coordinates then goes to the
    // middle of the screen with a null target.
    const platform::ui::UiSystem* ui = c.engine.findModule<platform::ui::UiSystem>();
    ScreenPoint at{screenWidth() / 2.0f, referenceHeight / 2.0f};
    std::optional<std::string> target;
    // Coordinates given by the player are used as they are: no search is made, and the target in
    // the answer stays null even if a widget lies there.
    if (args.size() == 2) {
        at = {static_cast<float>(args.number(0, "X", -coordinateLimit, coordinateLimit)),
              static_cast<float>(args.number(1, "Y", -coordinateLimit, coordinateLimit))};
    } else if (args.size() == 1) {
        throw CommandError{"usage: tap [X Y]"};
    } else if (ui != nullptr) {
        // The middle of the screen first, then a grid, for a spot no other widget covers.
        std::string name;
        bool found = isTapSpot(*ui, at, name);
        // Tries 7 rows of 11 spots, row by row from the first, leaving out the screen's edges. On
        // a screen 1920 wide and 1080 tall the spots are 160 apart across and 135 apart down, the
        // first at (160, 135). Both loops test found, so the first free spot ends the whole
        // search.
        for (int row = 1; row < 8 && !found; ++row) {
            for (int column = 1; column < 12 && !found; ++column) {
                const ScreenPoint spot{screenWidth() * static_cast<float>(column) / 12.0f,
                                       referenceHeight * static_cast<float>(row) / 8.0f};
                if (isTapSpot(*ui, spot, name)) {
                    at = spot;
                    found = true;
                }
            }
        }
        if (!found) throw CommandError{"no free spot to tap: every part of the screen is covered by widgets"};
        // An empty name means the spot is empty screen, so target stays unset and is answered as
        // null.
        if (!name.empty()) target = name;
    }
    c.pointer.tap({at.x, at.y});
    nlohmann::json answer = pointAnswer(at);
    // Both arms are spelled out as json because the conditional operator needs one common type for
    // the name and for null.
    answer["target"] = target ? nlohmann::json(*target) : nlohmann::json(nullptr);
    return answer;
}

nlohmann::json click(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "click NAME");
    const std::string name = args.word(0, "NAME");
    platform::ui::Button& button = widgetOn<platform::ui::Button>(c, name, "button");
    // The button is pressed directly, without a raycast, so this command does not notice another
    // widget lying on top of it. Use tap with coordinates to go through the pointer.
    if (!button.press()) throw CommandError{"the button \"" + name + "\" is not interactable"};
    return {{"clicked", name}};
}

// TEXT is the rest of the line and may hold several words, so the arguments are not counted.
nlohmann::json type(ConsoleContext& c, const CommandArgs& args) {
    const std::string name = args.word(0, "NAME");
    const std::string text = args.rest(1);
    platform::ui::InputField& field = widgetOn<platform::ui::InputField>(c, name, "input field");
    if (!field.interactable()) throw CommandError{"the input field \"" + name + "\" is not interactable"};
    field.setText(text);
    nlohmann::json answer = {{"field", name}};
    // What the field holds after its change handlers; a password only as its length.
    if (field.contentType == platform::ui::InputField::ContentType::password) {
        // Counts code points, not bytes: a two-byte "é" adds 1 to the length.
        answer["length"] = platform::ui::codePointCount(field.text());
    } else {
        answer["text"] = field.text();
    }
    return answer;
}

nlohmann::json select(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(2, "select NAME INDEX");
    const std::string name = args.word(0, "NAME");
    platform::ui::Dropdown& dropdown = widgetOn<platform::ui::Dropdown>(c, name, "dropdown");
    const auto count = static_cast<std::int64_t>(dropdown.options().size());
    // Must come before the index is read: with no options the range below would run from 0 to -1.
    // With three options INDEX may be 0, 1 or 2.
    if (count == 0) throw CommandError{"the dropdown \"" + name + "\" has no options"};
    const auto index = static_cast<int>(args.integer(1, "INDEX", 0, count - 1));
    dropdown.setValue(index);
    // Value and text are read back from the dropdown, so they show its state after the change.
    return {{"dropdown", name}, {"value", dropdown.value()}, {"text", dropdown.shownText()}};
}

// Press, move and release are separate commands so that frames can run between them. A drag is
// "pointer down 100 500", "frames 1", "pointer move 300 500", "frames 1", "pointer up 300 500". X
// and Y are read before the action is compared, so all three actions need them, and an unknown
// action throws before any input is queued.
nlohmann::json pointer(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(3, "pointer down|up|move X Y");
    const std::string action = args.word(0, "down, up or move");
    const ScreenPoint at{static_cast<float>(args.number(1, "X", -coordinateLimit, coordinateLimit)),
                         static_cast<float>(args.number(2, "Y", -coordinateLimit, coordinateLimit))};
    if (action == "down") {
        c.pointer.press({at.x, at.y});
    } else if (action == "up") {
        c.pointer.release({at.x, at.y});
    } else if (action == "move") {
        c.pointer.moveTo({at.x, at.y});
    } else {
        throw CommandError{"pointer wants down, up or move, not \"" + action + "\""};
    }
    nlohmann::json answer = pointAnswer(at);
    answer["pointer"] = action;
    return answer;
}

nlohmann::json wheel(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "wheel NOTCHES");
    const double notches = args.number(0, "NOTCHES", -wheelLimit, wheelLimit);
    auto* ui = c.engine.service<platform::ui::UiSystem>();
    // Unlike tap, which can fall back to the middle of the screen, the wheel has nothing to act on
    // without a UI, so this is an error.
    if (ui == nullptr) throw CommandError{"this engine has no UI to turn the wheel in"};
    ui->turnWheel(static_cast<float>(notches));
    // Echoes the notches asked for, fractions included; it does not tell how far anything
    // scrolled.
    return {{"wheel", notches}};
}

}  // namespace

// The handlers are local to this file, so this is how they reach the registry. Keep each usage
// text in step with the one its handler passes to expectAtMost.
void addUiCommands(CommandRegistry& registry) {
    registry.add({"tap", "tap [X Y]", "press and release on the empty screen or the full-screen control (or at X Y)",
                  tap});
    registry.add({"click", "click NAME", "click the button on the active object NAME", click});
    registry.add({"type", "type NAME TEXT", "replace the text of an input field through its change events", type});
    registry.add({"select", "select NAME INDEX", "set a dropdown's value", select});
    registry.add({"pointer", "pointer down|up|move X Y", "press, release or move the pointer (reference pixels)",
                  pointer});
    registry.add({"wheel", "wheel NOTCHES",
                  "turn the mouse wheel at the pointer in the next frame (positive: away from the player; an open "
                  "list, else the scroll view under the pointer)",
                  wheel});
}

}  // namespace app::console
