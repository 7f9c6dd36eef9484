#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform::ui {
namespace {

struct Span {
    float left = 0.0f;
    float width = 0.0f;
};

Span horizontalSpan(const UiFrame& frame) {
    const float a = frame.origin.x + frame.scale.x * frame.localMin.x;
    const float b = frame.origin.x + frame.scale.x * (frame.localMin.x + frame.size.x);
    return {std::min(a, b), std::fabs(b - a)};
}

}  // namespace

float ScrollView::normalizedPosition() const {
    if (const Scrollbar* bar = horizontalScrollbar.get()) return bar->value();
    return position_;
}

void ScrollView::setNormalizedPosition(float position) {
    if (std::isnan(position)) return;
    position = std::clamp(position, 0.0f, 1.0f);
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        bar->setValue(position);  // the bar's change event places the content
    } else {
        position_ = position;
    }
    placeContent(position);
}

float ScrollView::travel() const {
    const RectTransform* strip = content.get();
    if (strip == nullptr) return 0.0f;
    const Span view = horizontalSpan(frameOf(gameObject()));
    const Span inside = horizontalSpan(frameOf(strip->gameObject()));
    return std::max(0.0f, inside.width - view.width);
}

void ScrollView::placeContent(float position) {
    RectTransform* strip = content.get();
    if (strip == nullptr) return;
    const UiFrame stripFrame = frameOf(strip->gameObject());
    const Span view = horizontalSpan(frameOf(gameObject()));
    const Span inside = horizontalSpan(stripFrame);
    const float wantedLeft = view.left - position * std::max(0.0f, inside.width - view.width);
    const float ownScale = strip->gameObject().transform().localScale().x;
    const float parentScale = ownScale != 0.0f ? stripFrame.scale.x / ownScale : 1.0f;
    if (parentScale == 0.0f) return;
    strip->anchoredPosition.x += (wantedLeft - inside.left) / parentScale;
}

void ScrollView::start() {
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
            const float view = horizontalSpan(frameOf(gameObject())).width;
            const float inside = horizontalSpan(frameOf(strip->gameObject())).width;
            bar->setSize(inside > 0.0f ? std::min(1.0f, view / inside) : 1.0f);
        }
    }
    placeContent(normalizedPosition());
}

void ScrollView::beginDrag(render::ScreenPoint at) {
    dragStartX_ = at.x;
    dragStartPosition_ = normalizedPosition();
}

void ScrollView::drag(render::ScreenPoint at) {
    const float range = travel();
    if (range <= 0.0f) return;
    setNormalizedPosition(dragStartPosition_ - (at.x - dragStartX_) / range);
}

}  // namespace platform::ui
