/*
 * Keeps a scroll value, the handle's anchors and the listeners in step. Presses and drags turn a
 * pointer x into a wanted left edge for the handle, valueAt makes that a value, and set clamps it,
 * moves the handle and then notifies. The grip offset stored by pointerDown is what the following
 * drag calls rely on.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace platform::ui {

void Scrollbar::setValue(float value) { set(value, true); }
void Scrollbar::setValueWithoutNotify(float value) { set(value, false); }

void Scrollbar::set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // An unchanged value ends here without notifying, so a listener that writes the same value
    // back cannot start a loop.
    if (clamped == value_) {
        updateVisuals();
        return;
    }
    value_ = clamped;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float size) {
    if (std::isnan(size)) return;
    size_ = std::clamp(size, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (handle == nullptr) return;
    // The handle's left edge covers only what its width leaves free: at value 1 and size 0.2 it
    // spans 0.8 to 1.0.
    const float left = value_ * (1.0f - size_);
    handle->anchorMin.x = left;
    handle->anchorMax.x = left + size_;
}

render::ScreenRect Scrollbar::trackRect() const {
    // The handle moves within its parent (the sliding area), else within the bar.
    if (const RectTransform* handle = handleRect.get(); handle != nullptr && handle->gameObject().parent() != nullptr) {
        return screenRectOf(*handle->gameObject().parent());
    }
    return screenRectOf(gameObject());
}

float Scrollbar::valueAt(float handleLeft) const {
    const render::ScreenRect track = trackRect();
    const float travel = track.w * (1.0f - size_);
    // A handle as wide as its track has nowhere to go, so the value stays and nothing is divided
    // by zero.
    if (travel <= 0.0f) return value_;
    // May fall outside 0 to 1 when the pointer leaves the track; set clamps it. With a track from
    // 100 to 300 and size 0.2, a left edge at 196 gives 96 / 160 = 0.6.
    return (handleLeft - track.x) / travel;
}

void Scrollbar::pointerDown(render::ScreenPoint at) {
    const render::ScreenRect track = trackRect();
    const float handleWidth = track.w * size_;
    const float handleLeft = track.x + value_ * track.w * (1.0f - size_);
    if (at.x >= handleLeft && at.x <= handleLeft + handleWidth) {
        grabOffset_ = at.x - handleLeft;  // keep the grip where the finger took the handle
        return;
    }
    grabOffset_ = handleWidth / 2.0f;
    setValue(valueAt(at.x - grabOffset_));
}

void Scrollbar::drag(render::ScreenPoint at) { setValue(valueAt(at.x - grabOffset_)); }

void Scrollbar::describe(nlohmann::json& out) const { out["scrollbar"] = value_; }

}  // namespace platform::ui
