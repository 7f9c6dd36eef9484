#pragma once
// A dropdown: a list of options, each a text and a picture (the country list
// shows flags), and a value, the index of the chosen option. The caption shows
// the chosen option's text and picture. Pressing the dropdown opens its list
// over everything else; choosing an option sets the value and closes it, a
// press beside it only closes it. The list scrolls by dragging or the wheel.
//
// A value is clamped to the list; if that is the value it already has, or the
// list is empty, nothing happens, otherwise it is shown and reported by
// onValueChanged.

#include <map>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_texture.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

struct DropdownOption {
    std::string text;
    render::SpriteRef image;  // may be empty: an option without a picture
};

class Dropdown : public Selectable {
public:
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    // How the open list looks, in canvas units.
    float itemHeight = 64.0f;
    int visibleItems = 6;
    int itemFontSize = 30;
    std::string itemFont{defaultFontName};
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color chosenColor{0.80f, 0.88f, 1.0f, 1.0f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    const std::vector<DropdownOption>& options() const { return options_; }
    // Empties the list; the value goes back to 0 without a report.
    void clearOptions();
    void addOption(DropdownOption option);
    void addOptions(std::vector<DropdownOption> options);

    int value() const { return value_; }
    void setValue(int value);
    void setValueWithoutNotify(int value);
    // Shows the chosen option in the caption (after the options were changed).
    void refreshShownValue();
    // The chosen option's text ("" with no options).
    std::string shownText() const;

    void show();
    void hide();
    bool isExpanded() const;

    void click() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Dropdown"; }

    // --- the open list, called by the UI system ---
    render::ScreenRect listRect() const;
    bool listContains(render::ScreenPoint at) const;
    void listPointerDown(render::ScreenPoint at);
    void listDrag(render::ScreenPoint at);
    void listPointerUp(render::ScreenPoint at);
    void scrollList(float items);
    void drawList(UiPainter& painter);
    void listClosed();
    int firstShownItem() const { return firstShown_; }
    // The option under a point of the open list, or -1.
    int itemAt(render::ScreenPoint at) const;

private:
    void set(int value, bool notify);
    int shownCount() const;
    void clampScroll();

    std::vector<DropdownOption> options_;
    int value_ = 0;
    int firstShown_ = 0;
    int dragStartFirst_ = 0;
    render::ScreenPoint listPressAt_{};
    bool listDragged_ = false;
    std::map<std::size_t, TextTexture> itemTexts_;
};

}  // namespace platform::ui
