/*
 * Slides a content rectangle along one axis of the view, driven by a position from 0 to 1. Wheel,
 * drag and direct calls meet in setNormalizedPosition; a linked scrollbar holds the position if
 * there is one, otherwise position_ does. placeContent measures both frames and shifts the
 * content, and update repeats that every frame so that a resized view or content is lined up
 * again.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace platform::ui {
namespace {

// A frame's extent along one axis, in canvas units (y up): `low` is the left or
// bottom edge, `high` the right or top edge.
struct Span {
    float low = 0.0f;
    float high = 0.0f;
    float length() const { return high - low; }
};

Span spanOf(const UiFrame& frame, ScrollView::Axis axis) {
    const bool across = axis == ScrollView::Axis::horizontal;
    const float origin = across ? frame.origin.x : frame.origin.y;
    const float scale = across ? frame.scale.x : frame.scale.y;
    const float min = across ? frame.localMin.x : frame.localMin.y;
    const float size = across ? frame.size.x : frame.size.y;
    const float a = origin + scale * min;
    const float b = origin + scale * (min + size);
    // A negative scale would put the larger coordinate first, so the ends are sorted.
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

float ScrollView::normalizedPosition() const {
    if (const Scrollbar* bar = horizontalScrollbar.get()) return bar->value();
    return position_;
}

void ScrollView::setNormalizedPosition(float position) {
    // NaN passes through clamp unchanged, so it has to be refused before it is stored or placed.
    if (std::isnan(position)) return;
    position = std::clamp(position, 0.0f, 1.0f);
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        bar->setValue(position);  // the bar's change event places the content
    } else {
        position_ = position;
    }
    placeContent(position);
}

void ScrollView::scrollWheel(float notches) {
    const float range = travel();
    // Content that fits has no travel, and the division below needs a range above zero.
    if (range <= 0.0f || std::isnan(notches)) return;
    // A notch away shows the start: the left end of a strip, the top of a list.
    setNormalizedPosition(normalizedPosition() - notches * wheelStep / range);
}

float ScrollView::travel() const {
    const RectTransform* strip = content.get();
    if (strip == nullptr) return 0.0f;
    const Span view = spanOf(frameOf(gameObject()), axis);
    const Span inside = spanOf(frameOf(strip->gameObject()), axis);
    // Measured in canvas units with both scales included; 0 when the content is no longer than the
    // view.
    return std::max(0.0f, inside.length() - view.length());
}

void ScrollView::placeContent(float position) {
    RectTransform* strip = content.get();
    if (strip == nullptr) return;
    const UiFrame stripFrame = frameOf(strip->gameObject());
    const Span view = spanOf(frameOf(gameObject()), axis);
    const Span inside = spanOf(stripFrame, axis);
    const float range = std::max(0.0f, inside.length() - view.length());
    // The shift is the distance from where the content is now, so placing it twice at one position
    // moves it once. With a view from 0 to 400 and content 1000 long, position 0.5 puts a strip's
    // left edge at -300 or a list's top edge at 700.
    const bool across = axis == Axis::horizontal;
    // A strip's left edge moves left as the position grows; a list's top edge moves up.
    const float shift =
        across ? (view.low - position * range) - inside.low : (view.high + position * range) - inside.high;
    const Vec3 ownScale = strip->gameObject().transform().localScale();
    const float own = across ? ownScale.x : ownScale.y;
    const float frameScale = across ? stripFrame.scale.x : stripFrame.scale.y;
    // The shift is in canvas units but anchoredPosition is in the parent's. Dividing the content's
    // own scale out of its frame scale leaves the parent's: 1 over 0.5 is 2, so a shift of 100
    // adds 50.
    const float parentScale = own != 0.0f ? frameScale / own : 1.0f;
    if (parentScale == 0.0f) return;
    (across ? strip->anchoredPosition.x : strip->anchoredPosition.y) += shift / parentScale;
}

void ScrollView::start() {
    // The previous listener goes first because update calls start again whenever the bar is
    // exchanged; without this the old bar would keep moving the content.
    if (Scrollbar* old = listenedTo_.get()) old->onValueChanged.removeListener(listenerId_);
    listenedTo_.reset();
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        listenedTo_ = bar;
        listenerId_ = bar->onValueChanged.addListener([self = Ref<ScrollView>(this)](float value) {
            if (ScrollView* view = self.get()) view->placeContent(value);
        });
    }
    placeContent(normalizedPosition());
}

void ScrollView::onDestroy() {
    if (Scrollbar* old = listenedTo_.get()) old->onValueChanged.removeListener(listenerId_);
}

void ScrollView::update() {
    Selectable::update();
    Scrollbar* bar = horizontalScrollbar.get();
    if (bar != listenedTo_.get()) start();  // the scene gave it another bar
    if (bar != nullptr) {
        const RectTransform* strip = content.get();
        if (strip != nullptr) {
            const float view = spanOf(frameOf(gameObject()), axis).length();
            const float inside = spanOf(frameOf(strip->gameObject()), axis).length();
            // The handle covers the visible share: a view of 400 over content of 1000 gives 0.4.
            bar->setSize(inside > 0.0f ? std::min(1.0f, view / inside) : 1.0f);
        }
    }
    placeContent(normalizedPosition());
}

void ScrollView::beginDrag(render::ScreenPoint at) {
    dragStart_ = axis == Axis::horizontal ? at.x : at.y;
    dragStartPosition_ = normalizedPosition();
}

void ScrollView::drag(render::ScreenPoint at) {
    const float range = travel();
    if (range <= 0.0f) return;
    // Screen points run down; dragging a list up (a smaller y) shows its later rows.
    const float moved = (axis == Axis::horizontal ? at.x : at.y) - dragStart_;
    // Counted from where the drag began, not from the last event, so rounding does not add up.
    // With a travel of 600, dragging a strip 150 to the left from 0.5 gives 0.75.
    setNormalizedPosition(dragStartPosition_ - moved / range);
}

void ScrollView::describe(nlohmann::json& out) const {
    out["scrollView"] = {{"axis", axis == Axis::horizontal ? "horizontal" : "vertical"},
                         {"position", normalizedPosition()},
                         {"travel", travel()}};
}

}  // namespace platform::ui
