/*
 * Holds the options and the chosen index, and handles the open list: its place on screen,
 * scrolling, picking and drawing. Whether the list is open is not stored here: the UI system knows
 * the one expanded dropdown, and show(), hide() and isExpanded() ask it. A pointer press records
 * where a drag would start, moves past the threshold scroll, and a release without a drag picks
 * the option under it. Value changes go through set(), which clamps, updates the caption and then
 * reports.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/render/color.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void Dropdown::clearOptions() {
    options_.clear();
    itemTexts_.clear();
    value_ = 0;
    firstShown_ = 0;
    refreshShownValue();
}

void Dropdown::addOption(DropdownOption option) {
    options_.push_back(std::move(option));
    refreshShownValue();
}

void Dropdown::addOptions(std::vector<DropdownOption> options) {
    options_.reserve(options_.size() + options.size());
    for (DropdownOption& option : options) options_.push_back(std::move(option));
    refreshShownValue();
}

void Dropdown::setValue(int value) { set(value, true); }
void Dropdown::setValueWithoutNotify(int value) { set(value, false); }

void Dropdown::set(int value, bool notify) {
    // With no options the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (options_.empty()) return;
    // Clamped first: a value beyond the list that lands on the current option is no change.
    const int clamped = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    refreshShownValue();
    // Handlers run last, so they already see the new value and caption.
    if (notify) onValueChanged.invoke(value_);
}

std::string Dropdown::shownText() const {
    if (options_.empty() || value_ < 0 || value_ >= static_cast<int>(options_.size())) return {};
    return options_[static_cast<std::size_t>(value_)].text;
}

void Dropdown::refreshShownValue() {
    const bool any = !options_.empty() && value_ >= 0 && value_ < static_cast<int>(options_.size());
    if (Text* caption = captionText.get()) caption->setText(any ? options_[static_cast<std::size_t>(value_)].text : "");
    if (Image* picture = captionImage.get()) {
        render::SpriteRef sprite = any ? options_[static_cast<std::size_t>(value_)].image : nullptr;
        // The sprite is tested before the next line moves it away.
        picture->setEnabled(sprite != nullptr);  // no picture: nothing drawn, not a white box
        picture->setSprite(std::move(sprite));
    }
}

void Dropdown::show() {
    if (!isActiveAndEnabled() || !interactable() || options_.empty()) return;
    UiSystem* ui = uiSystem();
    if (ui == nullptr) return;
    // Puts the chosen option near the middle. With 20 options, 6 rows and value 10 the list starts
    // at 7; value 1 gives -2, which the clamp turns into 0, and value 19 gives 16, which becomes
    // 14.
    firstShown_ = value_ - shownCount() / 2;
    clampScroll();
    ui->setExpanded(this);
}

// Leaves the list alone if it belongs to another dropdown.
void Dropdown::hide() {
    if (UiSystem* ui = uiSystem(); ui != nullptr && ui->expanded() == this) ui->setExpanded(nullptr);
}

bool Dropdown::isExpanded() const {
    const UiSystem* ui = uiSystem();
    return ui != nullptr && ui->expanded() == this;
}

void Dropdown::click() {
    if (isExpanded()) {
        hide();
    } else {
        show();
    }
}

// A disabled dropdown must not leave its list open on the screen.
void Dropdown::onDisable() {
    hide();
    Selectable::onDisable();
}

void Dropdown::onDestroy() {
    hide();
    itemTexts_.clear();
}

// The labels are kept only while the list is open; drawList() makes them again as rows appear.
void Dropdown::listClosed() { itemTexts_.clear(); }

// At least one row even if visibleItems is 0 or less, but never more rows than options: 3 options
// with visibleItems 6 give 3, and an empty list gives 0.
int Dropdown::shownCount() const {
    return std::min(std::max(1, visibleItems), static_cast<int>(options_.size()));
}

void Dropdown::clampScroll() {
    const int last = std::max(0, static_cast<int>(options_.size()) - shownCount());
    firstShown_ = std::clamp(firstShown_, 0, last);
}

render::ScreenRect Dropdown::listRect() const {
    const render::ScreenRect own = screenRectOf(gameObject());
    const float height = static_cast<float>(shownCount()) * itemHeight;
    // Starts right below the dropdown. At y 900 and 60 high, a list of 384 would end at 1344, past
    // 1080, so it moves up to 516. Without room above it stays below.
    render::ScreenRect list{own.x, own.bottom(), own.w, height};
    // Open upwards when the list would leave the screen at the bottom.
    if (list.bottom() > render::referenceHeight && own.y - height >= 0.0f) list.y = own.y - height;
    return list;
}

bool Dropdown::listContains(render::ScreenPoint at) const { return listRect().contains(at); }

int Dropdown::itemAt(render::ScreenPoint at) const {
    const render::ScreenRect list = listRect();
    if (!list.contains(at) || itemHeight <= 0.0f) return -1;
    // With items 64 high and the first shown option 7, a point 150 below the list's top is in row
    // 2, so the result is 9.
    const int index = firstShown_ + static_cast<int>(std::floor((at.y - list.y) / itemHeight));
    return index >= 0 && index < static_cast<int>(options_.size()) ? index : -1;
}

void Dropdown::listPointerDown(render::ScreenPoint at) {
    listPressAt_ = at;
    listDragged_ = false;
    // Drags count from this row, not from the last move, so rounding does not add up. With items
    // 64 high, a drag 130 upwards from row 7 shows row 9 first.
    dragStartFirst_ = firstShown_;
}

void Dropdown::listDrag(render::ScreenPoint at) {
    const float dy = at.y - listPressAt_.y;
    // Once past the threshold the gesture stays a drag, even if the pointer comes back, so its
    // release picks nothing.
    if (!listDragged_ && std::fabs(dy) < UiSystem::dragThreshold) return;
    listDragged_ = true;
    if (itemHeight <= 0.0f) return;
    // Dragging up shows later options.
    firstShown_ = dragStartFirst_ - static_cast<int>(std::lround(dy / itemHeight));
    clampScroll();
}

void Dropdown::listPointerUp(render::ScreenPoint at) {
    if (listDragged_) return;
    const int index = itemAt(at);
    if (index < 0) return;
    // Closed before the value is set: a handler that opens this list again would otherwise have it
    // closed straight after.
    hide();
    setValue(index);
}

void Dropdown::scrollList(float items) {
    // Positive amounts move towards earlier options; less than half an item rounds to no movement.
    firstShown_ -= static_cast<int>(std::lround(items));
    clampScroll();
}

void Dropdown::drawList(UiPainter& painter) {
    const render::ScreenRect list = listRect();
    painter.renderer.fillRect(list, listColor);
    const float outputScale = painter.outputScale();
    const float pad = itemHeight * 0.12f;
    const int count = shownCount();
    for (int row = 0; row < count; ++row) {
        const auto index = static_cast<std::size_t>(firstShown_ + row);
        // visibleItems can be raised while the list is scrolled, which may put the last rows past
        // the options until the next clamp.
        if (index >= options_.size()) break;
        const DropdownOption& option = options_[index];
        const render::ScreenRect item{list.x, list.y + static_cast<float>(row) * itemHeight, list.w, itemHeight};
        if (static_cast<int>(index) == value_) painter.renderer.fillRect(item, chosenColor);

        float textLeft = item.x + pad;
        if (option.image) {
            const float h = itemHeight - 2.0f * pad;
            // Fits the row's height and keeps the picture's proportions: a 3:2 picture in a 64
            // high item is 48.64 high and 72.96 wide. One without a height gets a square.
            const float w = option.image->pixelHeight() > 0.0f
                                ? h * option.image->pixelWidth() / option.image->pixelHeight()
                                : h;
            painter.renderer.drawSprite(*option.image, {textLeft, item.y + pad, w, h}, Color::white());
            textLeft += w + pad;
        }
        TextAppearance appearance;
        appearance.content = option.text;
        appearance.style.font = itemFont;
        // Text is rendered in output pixels to stay sharp, and its size is divided back to canvas
        // units below: at scale 1.5, size 30 renders at 45 pixels, and a label 300 pixels wide
        // takes 200 units.
        appearance.style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(itemFontSize) * outputScale)));
        appearance.colour = {render::channelByte(itemTextColor.r), render::channelByte(itemTextColor.g),
                             render::channelByte(itemTextColor.b), render::channelByte(itemTextColor.a)};
        // Keyed by option, not by row, so a label stays with its option when the list scrolls.
        TextTexture& label = itemTexts_[index];
        SDL_Texture* picture = label.update(painter.renderer.sdl(), painter.fonts, appearance);
        if (picture == nullptr) continue;
        const float w = std::min(static_cast<float>(label.width()) / outputScale, item.right() - textLeft - pad);
        const float h = static_cast<float>(label.height()) / outputScale;
        // Cuts the label to the width that fits, so a long text is cropped at the right instead of
        // squeezed.
        const SDL_Rect source{0, 0, static_cast<int>(std::lround(w * outputScale)), label.height()};
        painter.renderer.drawTexture(picture, &source, {textLeft, item.y + (itemHeight - h) / 2.0f, w, h},
                                     Color::white());
    }
}

void Dropdown::describe(nlohmann::json& out) const {
    out["dropdown"] = {{"value", value_}, {"text", shownText()}, {"options", options_.size()}};
}

}  // namespace platform::ui
