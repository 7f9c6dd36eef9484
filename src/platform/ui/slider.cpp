/*
 * Maps a pointer position or a caller's number to a value in the slider's range and shows it
 * through the anchors of fill and handle. Every change passes through set, which limits the value,
 * updates the visuals and then notifies if asked to.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace platform::ui {

float Slider::clampValue(float value) const {
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // The limits are public and can change after the value was stored, hence the clamp. A reversed
    // range works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::set(float value, bool notify) {
    const float clamped = clampValue(value);
    // Compared after rounding, so with whole numbers a drag from 2.6 to 3.2 stays at 3 and
    // notifies nobody.
    if (clamped == value_) {
        updateVisuals();
        return;
    }
    value_ = clamped;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    const float fraction = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = fraction;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = fraction;
        handle->anchorMax.x = fraction;
    }
}

void Slider::followPointer(render::ScreenPoint at) {
    // The handle's parent is the slide area; without a handle the slider's own rectangle.
    const GameObject* area = &gameObject();
    if (const RectTransform* handle = handleRect.get(); handle != nullptr && handle->gameObject().parent() != nullptr) {
        area = handle->gameObject().parent();
    } else if (const RectTransform* fill = fillRect.get(); fill != nullptr && fill->gameObject().parent() != nullptr) {
        // Without a handle that has a parent, the fill's parent is measured before falling back to
        // the slider itself.
        area = fill->gameObject().parent();
    }
    const render::ScreenRect rect = screenRectOf(*area);
    if (rect.w <= 0.0f) return;
    // No grip offset is kept: the value goes straight to the pointer, even when the press lands on
    // the handle.
    setNormalizedValue((at.x - rect.x) / rect.w);
}

void Slider::pointerDown(render::ScreenPoint at) { followPointer(at); }
void Slider::drag(render::ScreenPoint at) { followPointer(at); }

void Slider::describe(nlohmann::json& out) const { out["slider"] = value_; }

}  // namespace platform::ui
